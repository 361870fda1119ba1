#include "ffi_output.h"

#include <string.h>

#include "str.h"
#include "text_hash.h"

namespace plome {

// The records carry the core's own codes, cast.
static_assert(PLOME_IDENT == static_cast<int>(TokenKind::Ident) && PLOME_PUNCT == static_cast<int>(TokenKind::Punct) &&
              PLOME_LITERAL == static_cast<int>(TokenKind::Literal) && PLOME_OPEN == static_cast<int>(TokenKind::Open) &&
              PLOME_CLOSE == static_cast<int>(TokenKind::Close));
static_assert(PLOME_DELIM_PARENTHESIS == static_cast<int>(Delimiter::Paren) &&
              PLOME_DELIM_BRACE == static_cast<int>(Delimiter::Brace) &&
              PLOME_DELIM_BRACKET == static_cast<int>(Delimiter::Bracket) &&
              PLOME_DELIM_NONE == static_cast<int>(Delimiter::None));
static_assert(PLOME_SPACING_ALONE == static_cast<int>(Spacing::Alone) &&
              PLOME_SPACING_JOINT == static_cast<int>(Spacing::Joint));

namespace {

// The output's text, written into room reserved for all of it: no token writes more than its
// own text, a delimiter and a space. `finish` cuts the text to what was written: a call, not a destructor,
// because the jump out of memory may pass the writer, and nothing it passes may need one run.
class TextWriter {
 public:
  TextWriter(Vec<char>& text, const Vec<Token>& tokens) : text_(text) {
    size_t room = 0;
    for (const Token& t : tokens) room += t.text.size() + 2;
    text_.resize(room);
  }
  void finish() { text_.resize(size_); }

  uint32_t size() const { return static_cast<uint32_t>(size_); }
  const char* data() const { return text_.data(); }
  void put(char c) { text_[size_++] = c; }
  void put(Str s) {
    memcpy(text_.data() + size_, s.data(), s.size());
    size_ += s.size();
  }

 private:
  Vec<char>& text_;
  size_t size_ = 0;
};

// Numbers the distinct identifier texts of the output and writes each text once, so that the
// Rust side makes each distinct identifier once and copies it for the others.
class SymbolTable {
 public:
  // Room for max_symbols symbols, taken from the arena.
  SymbolTable(Arena& arena, size_t max_symbols, TextWriter& text)
      : text_(text), slot_count_(slot_count_for(max_symbols)) {
    slots_ = arena.make_array<uint32_t>(slot_count_);
    memset(slots_, 0, slot_count_ * sizeof(uint32_t));
    symbols_ = arena.make_array<Symbol>(max_symbols);
  }

  // Sets the record's symbol and text, the text being written at the symbol's first use.
  void intern(Str name, PlomeOutToken& r) {
    size_t slot = find_slot(slots_, slot_count_, hash_text(name), [&](uint32_t index) {
      const Symbol& s = symbols_[index];
      return Str(text_.data() + s.offset, s.len) == name;
    });
    if (slots_[slot] == 0) {
      symbols_[count_] = Symbol{text_.size(), static_cast<uint32_t>(name.size())};
      slots_[slot] = static_cast<uint32_t>(++count_);
      text_.put(name);
    }
    const Symbol& s = symbols_[slots_[slot] - 1];
    r.symbol = slots_[slot] - 1;
    r.text_offset = s.offset;
    r.text_len = s.len;
  }

  size_t count() const { return count_; }

 private:
  struct Symbol {
    uint32_t offset, len;
  };
  TextWriter& text_;
  size_t slot_count_;
  uint32_t* slots_ = nullptr;  // symbol number + 1; 0 for an empty slot
  Symbol* symbols_ = nullptr;
  size_t count_ = 0;
};

bool is_copy(const Token& t) {
  return t.source != kNoSource && (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal);
}

// A run of fewer tokens costs less as trees than as a text for the compiler to read (measured
// per derive call: from 1 to 5 tokens each step saves, from 5 to 10 the cost stays flat).
constexpr size_t kMinTextRun = 5;

// Whether the compiler reads token #i back from its text as the very same token: a new token at
// the call site whose spacing the text can say. A joint character is joint in text only before
// another character (and `'` only before an identifier, as a lifetime); `//` and `/*` would
// start a comment; a negative literal reads back as two tokens; an invisible group has no text.
// A group can be read back when all of it can: `first_plain[j]` is the first token at or after
// j that cannot, already known for every j > i.
bool reads_back(const Vec<Token>& tokens, size_t i, const uint32_t* first_plain) {
  const Token& t = tokens[i];
  if (t.kind == TokenKind::Close) return true;  // its Open decides for the group
  if (t.span != kCallSite || is_copy(t)) return false;
  bool next_reads_back = first_plain[i + 1] > i + 1;
  const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
  switch (t.kind) {
    case TokenKind::Ident: return true;
    case TokenKind::Literal: return t.text[0] != '-';
    case TokenKind::Open: return t.delim != Delimiter::None && first_plain[i + 1] >= i + t.group_len;
    case TokenKind::Punct:
      if (t.text[0] == '\'') return t.joint() && next_reads_back && next->is_ident() && unraw(next->text) == next->text;
      if (!t.joint()) return true;
      return next_reads_back && next->is_punct() && !(t.text[0] == '/' && (next->is_punct('/') || next->is_punct('*')));
    case TokenKind::Close: break;
  }
  return false;
}

// first_plain[i]: the first token at or after i that cannot be read back from text, or the
// number of tokens.
const uint32_t* first_plain_tokens(Arena& arena, const Vec<Token>& tokens) {
  uint32_t* first_plain = arena.make_array<uint32_t>(tokens.size() + 1);
  first_plain[tokens.size()] = static_cast<uint32_t>(tokens.size());
  for (size_t i = tokens.size(); i-- > 0;)
    first_plain[i] = reads_back(tokens, i, first_plain) ? first_plain[i + 1] : static_cast<uint32_t>(i);
  return first_plain;
}

// The end of the text run that starts at token #i: whole trees of one level, up to the first
// that cannot be read back from text or the end of the level.
size_t text_run_end(const Vec<Token>& tokens, size_t i, const uint32_t* first_plain) {
  while (i < tokens.size() && first_plain[i] > i && !tokens[i].is_close())
    i += tokens[i].is_open() ? tokens[i].group_len + 1 : 1;
  return i;
}

char delimiter_char(const Token& t) {
  static const char kOpen[] = "({[", kClose[] = ")}]";
  return (t.is_open() ? kOpen : kClose)[static_cast<int>(t.delim)];
}

// The tokens as source text: single spaces between them, none after a joint character.
void write_text(const Token* begin, const Token* end, TextWriter& text) {
  for (const Token* t = begin; t != end; ++t) {
    if (t != begin && !(t[-1].is_punct() && t[-1].joint())) text.put(' ');
    if (t->is_open() || t->is_close())
      text.put(delimiter_char(*t));
    else
      text.put(t->text);
  }
}

void write_token(const Token& t, SymbolTable& symbols, TextWriter& text, PlomeOutToken& r) {
  r.span = t.span;
  if (is_copy(t)) {
    r.kind = PLOME_COPY;
    r.source = t.source;
    return;
  }
  r.kind = static_cast<uint8_t>(t.kind);
  switch (t.kind) {
    case TokenKind::Ident: {
      Str name = unraw(t.text);
      r.flag = name.size() != t.text.size();
      symbols.intern(name, r);
      break;
    }
    case TokenKind::Punct:
      r.flag = static_cast<uint8_t>(t.spacing);
      r.punct = static_cast<uint8_t>(t.text[0]);
      break;
    case TokenKind::Literal:
      r.text_offset = text.size();
      r.text_len = static_cast<uint32_t>(t.text.size());
      text.put(t.text);
      break;
    case TokenKind::Open:
    case TokenKind::Close: r.flag = static_cast<uint8_t>(t.delim); break;
  }
}

}  // namespace

void write_output_records(Arena& arena, const Vec<Token>& tokens, OutputRecords& out) {
  TextWriter text(out.text, tokens);
  // At most one symbol per token: no count of the identifiers is needed first.
  SymbolTable symbols(arena, tokens.size(), text);
  const uint32_t* first_plain = first_plain_tokens(arena, tokens);
  out.tokens.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size();) {
    out.tokens.push_back(PlomeOutToken{});
    PlomeOutToken& r = out.tokens.back();
    size_t end = text_run_end(tokens, i, first_plain);
    if (end - i < kMinTextRun) {
      write_token(tokens[i++], symbols, text, r);
      continue;
    }
    r.kind = PLOME_TEXT;
    r.span = kCallSite;
    r.text_offset = text.size();
    write_text(tokens.data() + i, tokens.data() + end, text);
    r.text_len = text.size() - r.text_offset;
    i = end;
  }
  out.symbol_count = symbols.count();
  text.finish();
}

}  // namespace plome
