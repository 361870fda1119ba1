// The C entry point: converts the Rust side's flat records into a token buffer, runs the
// derive, and converts its tokens back. Every C++ exception (allocation failure included)
// stops here and becomes a panic status.
#include "ffi.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "arena.h"
#include "ffi_output.h"
#include "lib.h"

// The Rust side declares the same layouts (plome-derive/src/ffi.rs asserts the same sizes).
static_assert(sizeof(PlomeInToken) == 12 && offsetof(PlomeInToken, text_len) == 8);
// Four single bytes and five 32-bit fields: 4 + 5 * 4 = 24, with span last at 20.
static_assert(sizeof(PlomeOutToken) == 24 && offsetof(PlomeOutToken, span) == 20);
// The 32-bit status is padded to a whole pointer where pointers are wider, hence nine equal slots.
static_assert(sizeof(PlomeOutput) == 9 * sizeof(void*) && offsetof(PlomeOutput, owner) == 8 * sizeof(void*));
static_assert(sizeof(size_t) == sizeof(void*));

namespace plome {
namespace {

// Owns what PlomeOutput points into until plome_output_free.
struct OutputStorage {
  OutputRecords records;
  std::vector<char> message;
};

void set_message(std::vector<char>& message, std::string_view text) { message.assign(text.begin(), text.end()); }

// Returns false when the records are not a balanced stream (the compiler never hands one over).
bool read_input(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                std::vector<Token>& tokens) {
  // Sized up front, so record #i becomes token #i and a Close can reach back to its Open by index.
  tokens.resize(count);
  std::vector<size_t> open;
  for (size_t i = 0; i < count; ++i) {
    const PlomeInToken& r = records[i];
    // Subtracts because the 32-bit sum of offset and length could wrap. With a text_len of 10,
    // offset 8 and length 3 fail as 3 > 2; the first test keeps the subtraction from underflowing.
    if (r.text_offset > text_len || r.text_len > text_len - r.text_offset) return false;
    Token& t = tokens[i];
    t.text = std::string_view(text + r.text_offset, r.text_len);
    t.span = input_span(static_cast<uint32_t>(i));
    // The record index lets an identifier or literal passed through go back as a PLOME_COPY.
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
        // The Close record's own flag is not read: delimiter, span and source come from the Open,
        // so both ends agree.
        t.delim = tokens[at].delim;
        t.span = tokens[at].span;
        t.source = tokens[at].source;
        // Open at 2 and Close at 5 give 3, so pos + group_len is the Close itself; an empty group
        // has 1.
        tokens[at].group_len = static_cast<uint32_t>(i - at);
        break;
      }
      default: return false;
    }
  }
  // A group still open is refused too, and the limit on count keeps each index below the span
  // mask.
  return open.empty() && count < kSpanIndexMask;
}

void fill(PlomeOutput* out, OutputStorage* storage, int32_t status) {
  // Stores pointers, not copies, so this comes after the last write to storage: a vector that
  // grows may move its elements.
  const OutputRecords& records = storage->records;
  out->status = status;
  out->tokens = records.tokens.data();
  out->token_count = records.tokens.size();
  out->text = records.text.data();
  out->text_len = records.text.size();
  out->symbol_count = records.symbol_count;
  out->message = storage->message.data();
  out->message_len = storage->message.size();
  out->owner = storage;
}

// Reports a failure with a static message: the catch handlers must not allocate again.
void fail_without_allocating(PlomeOutput* out, OutputStorage* storage, const char* message) {
  // Drops any pointers into half-written records; storage stays the owner only so that it gets
  // freed.
  std::memset(out, 0, sizeof(*out));
  out->status = PLOME_STATUS_PANIC;
  out->message = message;
  out->message_len = std::strlen(message);
  out->owner = storage;
}

void expand(const PlomeInToken* records, size_t count, const char* text, size_t text_len, PlomeOutput* out) {
  std::memset(out, 0, sizeof(*out));
  // Allocated outside the try so that the handlers can still hand it over; nothrow turns a failed
  // allocation into null.
  OutputStorage* storage = new (std::nothrow) OutputStorage;
  if (!storage) return fail_without_allocating(out, nullptr, "plome-derive: out of memory");
  try {
    std::vector<Token> tokens;
    if (!read_input(records, count, text, text_len, tokens)) {
      set_message(storage->message, "plome-derive: malformed token stream handed to the core");
      return fill(out, storage, PLOME_STATUS_PANIC);
    }
    TokenBuffer input(std::move(tokens));
    Arena arena;
    Expansion expansion = plomeable_derive(arena, input);
    // A rejection is no panic: its compile_error tokens take the normal path below.
    if (expansion.failure.panicked()) {
      set_message(storage->message, expansion.failure.panic_message());
      return fill(out, storage, PLOME_STATUS_PANIC);
    }
    // Copies new texts into storage, because the arena ends with this block.
    write_output_records(arena, expansion.tokens, storage->records);
    fill(out, storage, PLOME_STATUS_TOKENS);
  } catch (const std::bad_alloc&) {
    fail_without_allocating(out, storage, "plome-derive: out of memory");
  } catch (...) {
    fail_without_allocating(out, storage, "plome-derive: internal error in the C++ core");
  }
}

}  // namespace
}  // namespace plome

extern "C" void plome_derive_expand(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                                    PlomeOutput* out) {
  plome::expand(records, count, text, text_len, out);
}

extern "C" void plome_output_free(PlomeOutput* out) {
  // Deleting a null owner does nothing, and clearing it below makes a repeated call harmless.
  delete static_cast<plome::OutputStorage*>(out->owner);
  out->owner = nullptr;
}
