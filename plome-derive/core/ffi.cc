// The C entry point: converts the Rust side's flat records into a token buffer, runs the
// derive, and converts its tokens back. Every C++ exception (allocation failure included)
// stops here and becomes a panic status.
#include "ffi.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "lib.h"

namespace {

using namespace plome;

// Owns what PlomeOutput points into until plome_output_free.
struct OutputStorage {
  std::vector<PlomeOutToken> tokens;
  std::string text;
  std::string message;
};

// Returns false when the records are not a balanced stream (the compiler never hands one over).
bool read_input(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                std::vector<Token>& tokens) {
  tokens.resize(count);
  std::vector<size_t> open;
  for (size_t i = 0; i < count; ++i) {
    const PlomeInToken& r = records[i];
    if (r.text_offset > text_len || r.text_len > text_len - r.text_offset) return false;
    Token& t = tokens[i];
    t.text = std::string_view(text + r.text_offset, r.text_len);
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

void write_output(const std::vector<Token>& tokens, OutputStorage& out) {
  out.tokens.reserve(tokens.size());
  for (const Token& t : tokens) {
    PlomeOutToken r{};
    r.span = t.span;
    r.source = t.source;
    bool copied = t.source != kNoSource && (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal);
    if (copied) {
      r.kind = PLOME_COPY;
    } else {
      r.kind = static_cast<uint8_t>(t.kind);
      r.flag = t.kind == TokenKind::Punct ? static_cast<uint8_t>(t.spacing) : static_cast<uint8_t>(t.delim);
      r.text_offset = static_cast<uint32_t>(out.text.size());
      r.text_len = static_cast<uint32_t>(t.text.size());
      out.text.append(t.text.data(), t.text.size());
    }
    out.tokens.push_back(r);
  }
}

void fill(PlomeOutput* out, OutputStorage* storage, int32_t status) {
  out->status = status;
  out->tokens = storage->tokens.data();
  out->token_count = storage->tokens.size();
  out->text = storage->text.data();
  out->text_len = storage->text.size();
  out->message = storage->message.data();
  out->message_len = storage->message.size();
  out->owner = storage;
}

// Reports a failure with a static message: the catch handlers must not allocate again.
void fail_without_allocating(PlomeOutput* out, OutputStorage* storage, const char* message) {
  std::memset(out, 0, sizeof(*out));
  out->status = PLOME_STATUS_PANIC;
  out->message = message;
  out->message_len = std::strlen(message);
  out->owner = storage;
}

}  // namespace

extern "C" void plome_derive_expand(const PlomeInToken* records, size_t count, const char* text, size_t text_len,
                                    PlomeOutput* out) {
  std::memset(out, 0, sizeof(*out));
  OutputStorage* storage = new (std::nothrow) OutputStorage;
  if (!storage) return fail_without_allocating(out, nullptr, "plome-derive: out of memory");
  try {
    std::vector<Token> tokens;
    if (!read_input(records, count, text, text_len, tokens)) {
      storage->message = "plome-derive: malformed token stream handed to the core";
      return fill(out, storage, PLOME_STATUS_PANIC);
    }
    TokenBuffer input(std::move(tokens));
    Arena arena;
    Expansion expansion = plomeable_derive(arena, input);
    if (expansion.panic) {
      storage->message = std::move(*expansion.panic);
      return fill(out, storage, PLOME_STATUS_PANIC);
    }
    write_output(expansion.tokens, *storage);
    fill(out, storage, PLOME_STATUS_TOKENS);
  } catch (const std::bad_alloc&) {
    fail_without_allocating(out, storage, "plome-derive: out of memory");
  } catch (...) {
    fail_without_allocating(out, storage, "plome-derive: internal error in the C++ core");
  }
}

extern "C" void plome_output_free(PlomeOutput* out) {
  delete static_cast<OutputStorage*>(out->owner);
  out->owner = nullptr;
}
