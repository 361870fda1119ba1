// The C entry point: converts the Rust side's flat records into tokens, runs the derive, and
// converts its tokens back. Everything the call makes, the output records included, lives in
// one arena, which the output owns until plome_output_free. When memory runs out, the arena
// jumps back to the entry, which answers with the out-of-memory status.
#include "ffi.h"

#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "arena.h"
#include "lib.h"
#include "str.h"
#include "vec.h"

namespace {

using namespace plome;

void append(Vec<char>& out, Str text) { out.append(text.begin(), text.end()); }

// Returns false when the records are not a balanced stream (the compiler never hands one over).
bool read_input(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                Vec<Token>& tokens) {
  tokens.resize(count);
  Vec<size_t> open(tokens.arena());
  for (size_t i = 0; i < count; ++i) {
    const PlomeInToken& r = records[i];
    if (r.text_offset > text_len || r.text_len > text_len - r.text_offset) return false;
    Token& t = tokens[i];
    t.text = Str(text + r.text_offset, r.text_len);
    t.span = input_span(static_cast<uint32_t>(i));
    t.source = static_cast<uint32_t>(i);
    switch (r.kind) {
      case PLOME_IDENT: t.kind = TokenKind::Ident; break;
      case PLOME_LITERAL: t.kind = TokenKind::Literal; break;
      case PLOME_PUNCT:
        if (r.text_len != 1) return false;
        t.kind = TokenKind::Punct;
        t.spacing = r.flag ? Spacing::Joint : Spacing::Alone;
        break;
      case PLOME_OPEN:
        if (r.flag > 3) return false;
        t.kind = TokenKind::Open;
        t.delim = static_cast<Delimiter>(r.flag);
        open.push_back(i);
        break;
      case PLOME_CLOSE: {
        if (open.empty()) return false;
        size_t at = open.back();
        open.pop_back();
        t.kind = TokenKind::Close;
        t.delim = tokens[at].delim;
        t.span = tokens[at].span;
        t.source = tokens[at].source;
        tokens[at].group_len = static_cast<uint32_t>(i - at);
        break;
      }
      default: return false;
    }
  }
  return open.empty() && count < kSpanIndexMask;
}

// Numbers the distinct identifier texts of the output and writes each text once, so that the
// Rust side makes each distinct identifier once and copies it for the others.
class SymbolTable {
 public:
  // Room for max_symbols symbols, taken from the arena: a table at most half full.
  SymbolTable(Arena& arena, size_t max_symbols, Vec<char>& text) : text_(text) {
    while (mask_ + 1 < 2 * max_symbols) mask_ = 2 * mask_ + 1;
    slots_ = arena.make_array<uint32_t>(mask_ + 1);
    memset(slots_, 0, (mask_ + 1) * sizeof(uint32_t));
    symbols_ = arena.make_array<Symbol>(max_symbols);
  }

  // Sets the record's symbol and text, the text being written at the symbol's first use.
  void intern(Str name, PlomeOutToken& r) {
    for (size_t i = hash(name) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == 0) {
        symbols_[count_] = Symbol{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(name.size())};
        slots_[i] = static_cast<uint32_t>(++count_);
        append(text_, name);
      }
      const Symbol& s = symbols_[slots_[i] - 1];
      if (Str(text_.data() + s.offset, s.len) == name) {
        r.symbol = slots_[i] - 1;
        r.text_offset = s.offset;
        r.text_len = s.len;
        return;
      }
    }
  }

  size_t count() const { return count_; }

 private:
  struct Symbol {
    uint32_t offset, len;
  };
  // Identifiers are short and few: their length and three of their characters tell most of
  // them apart, without a loop over every character.
  static size_t hash(Str s) {
    if (s.empty()) return 0;
    size_t n = s.size();
    return n * 0x9E3779B1u ^ static_cast<unsigned char>(s[0]) * 0x85EBCA77u ^
           static_cast<unsigned char>(s[n / 2]) * 0xC2B2AE3Du ^ static_cast<unsigned char>(s[n - 1]) * 0x27D4EB2Fu;
  }
  Vec<char>& text_;
  size_t mask_ = 15;
  uint32_t* slots_ = nullptr;  // symbol number + 1; 0 for an empty slot
  Symbol* symbols_ = nullptr;
  size_t count_ = 0;
};

bool is_copy(const Token& t) {
  return t.source != kNoSource && (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal);
}

// The output records and their texts; returns the number of distinct identifier texts.
size_t write_output(Arena& arena, const Vec<Token>& tokens, Vec<PlomeOutToken>& records, Vec<char>& text) {
  // At most one symbol per token: no count of the identifiers is needed first.
  SymbolTable symbols(arena, tokens.size(), text);
  records.reserve(tokens.size());
  for (const Token& t : tokens) {
    records.push_back(PlomeOutToken{});
    PlomeOutToken* r = &records.back();
    r->span = t.span;
    if (is_copy(t)) {
      r->kind = PLOME_COPY;
      r->source = t.source;
    } else {
      r->kind = static_cast<uint8_t>(t.kind);
      switch (t.kind) {
        case TokenKind::Ident: {
          Str name = unraw(t.text);
          r->flag = name.size() != t.text.size();
          symbols.intern(name, *r);
          break;
        }
        case TokenKind::Punct:
          r->flag = static_cast<uint8_t>(t.spacing);
          r->punct = static_cast<uint8_t>(t.text[0]);
          break;
        case TokenKind::Literal:
          r->text_offset = static_cast<uint32_t>(text.size());
          r->text_len = static_cast<uint32_t>(t.text.size());
          append(text, t.text);
          break;
        case TokenKind::Open:
        case TokenKind::Close: r->flag = static_cast<uint8_t>(t.delim); break;
      }
    }
  }
  return symbols.count();
}

void set_panic(PlomeOutput* out, Str message) {
  out->status = PLOME_STATUS_PANIC;
  out->message = message.data();
  out->message_len = message.size();
}

// The whole derive on one item; everything it points `out` at lives in the arena.
void expand(Arena& arena, const PlomeInToken* records, size_t count, const char* text, size_t text_len,
            PlomeOutput* out) {
  Vec<Token> tokens(arena);
  if (!read_input(records, count, text, text_len, tokens))
    return set_panic(out, "plome-derive: malformed token stream handed to the core");
  Expansion expansion = plomeable_derive(arena, Cursor::over(tokens));
  if (expansion.panic) return set_panic(out, *expansion.panic);
  Vec<PlomeOutToken> output(arena);
  Vec<char> output_text(arena);
  out->symbol_count = write_output(arena, expansion.tokens, output, output_text);
  out->status = PLOME_STATUS_TOKENS;
  out->tokens = output.data();
  out->token_count = output.size();
  out->text = output_text.data();
  out->text_len = output_text.size();
}

// The arena's exhausted handler: back to the setjmp in plome_derive_expand.
[[noreturn]] void jump_out_of_memory(void* jump) { longjmp(*static_cast<jmp_buf*>(jump), 1); }

void free_arena(Arena* arena) {
  arena->~Arena();
  free(arena);
}

}  // namespace

extern "C" void plome_derive_expand(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                                    PlomeOutput* out) {
  memset(out, 0, sizeof(*out));
  out->status = PLOME_STATUS_OUT_OF_MEMORY;
  void* place = malloc(sizeof(Arena));
  if (!place) return;
  Arena* arena = new (place) Arena;
  // Nothing between here and the jump has a destructor to run: the core's objects are all
  // trivially destructible, and the arena, which frees their memory, is released below.
  jmp_buf exhausted;
  if (setjmp(exhausted) != 0) {
    free_arena(arena);
    memset(out, 0, sizeof(*out));
    out->status = PLOME_STATUS_OUT_OF_MEMORY;
    return;
  }
  arena->on_exhausted(jump_out_of_memory, &exhausted);
  expand(*arena, records, count, text, text_len, out);
  arena->on_exhausted(nullptr, nullptr);
  out->owner = arena;
}

extern "C" void plome_output_free(PlomeOutput* out) {
  if (out->owner) free_arena(static_cast<Arena*>(out->owner));
  out->owner = nullptr;
}
