// The C entry point: converts the Rust side's flat records into tokens, runs the derive, and
// converts its tokens back. Everything the call makes, the output records included, lives in
// one arena, which the output owns until plome_output_free. When memory runs out, the arena
// jumps back to the entry, which answers with the out-of-memory status.
#include "ffi.h"

#include <setjmp.h>
#include <string.h>

#include <new>

#include "arena.h"
#include "ffi_output.h"
#include "heap.h"
#include "keywords.h"
#include "lib.h"
#include "str.h"
#include "traits.h"
#include "vec.h"

// The Rust side declares the same layouts (plome-derive/src/ffi.rs asserts the same sizes).
static_assert(sizeof(PlomeInToken) == 12 && offsetof(PlomeInToken, text_len) == 8);
static_assert(sizeof(PlomeOutToken) == 24 && offsetof(PlomeOutToken, span) == 20);
static_assert(sizeof(PlomeOutput) == 9 * sizeof(void*) && offsetof(PlomeOutput, owner) == 8 * sizeof(void*));
static_assert(sizeof(size_t) == sizeof(void*));

// What this file keeps on the stack while the derive runs; the parser asserts the same of itself
// and of what its nested rules keep (parser.h).
static_assert(plome::trivially_destructible<plome::Vec<plome::Token>> &&
                  plome::trivially_destructible<plome::Expansion> &&
                  plome::trivially_destructible<plome::OutputRecords>,
              "the out-of-memory jump skips destructors");

namespace plome {
namespace {

// Each token is classified here, once, for the grammar (its keyword or punctuation character,
// token.h). Returns false when the records are malformed: groups out of balance, a text outside
// the blob, an unknown kind or flag, or more records than a span handle can number (the
// compiler never hands such a stream over).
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
        if (r.text_len != 1 || r.flag > PLOME_SPACING_JOINT) return false;
        t.kind = TokenKind::Punct;
        t.spacing = r.flag == PLOME_SPACING_JOINT ? Spacing::Joint : Spacing::Alone;
        break;
      case PLOME_OPEN:
        if (r.flag > PLOME_DELIM_NONE) return false;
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
    classify(t);
  }
  return open.empty() && count < kSpanIndexMask;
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
  if (expansion.failure.panicked()) return set_panic(out, expansion.failure.panic_message());
  OutputRecords output(arena);
  write_output_records(arena, expansion.tokens, output);
  out->status = PLOME_STATUS_TOKENS;
  out->tokens = output.tokens.data();
  out->token_count = output.tokens.size();
  out->text = output.text.data();
  out->text_len = output.text.size();
  out->symbol_count = output.symbol_count;
}

// The arena's exhausted handler: back to the setjmp in plome_derive_expand.
[[noreturn]] void jump_out_of_memory(void* jump) { longjmp(*static_cast<jmp_buf*>(jump), 1); }

void free_arena(Arena* arena) {
  arena->~Arena();
  heap_free(arena);
}

void expand(const PlomeInToken* records, size_t count, const char* text, size_t text_len, PlomeOutput* out) {
  memset(out, 0, sizeof(*out));
  out->status = PLOME_STATUS_OUT_OF_MEMORY;
  void* place = heap_allocate(sizeof(Arena));
  if (!place) return;
  Arena* arena = new (place) Arena;
  // Nothing between here and the jump has a destructor to run: the core's objects are all
  // trivially destructible (the static_asserts above and in parser.h keep the ones alive across
  // allocations so, and check_destructors.sh keeps the core free of other destructors), and the
  // arena, which frees their memory, is released below.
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

}  // namespace
}  // namespace plome

extern "C" void plome_derive_expand(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                                    PlomeOutput* out) {
  plome::expand(records, count, text, text_len, out);
}

extern "C" void plome_output_free(PlomeOutput* out) {
  if (out->owner) plome::free_arena(static_cast<plome::Arena*>(out->owner));
  out->owner = nullptr;
}
