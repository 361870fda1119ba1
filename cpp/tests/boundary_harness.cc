/*
 * Runs the derive through the C interface and rebuilds its answer as core tokens, so tests can
 * compare them with tokens the core wrote directly. Input records go into `plome_derive_expand`,
 * and its raw output is either copied as a panic message or decoded record by record. Decoded
 * tokens hold views into `out.texts` or into the input buffer, so both must outlive them.
 * `describe` then turns tokens into lines that can be compared.
 */
#include "boundary_harness.h"

#include <cstdio>

#include "lexer.h"

namespace plome::testing {

BoundaryOutput expand_at_boundary(const TokenBuffer& input) { return expand_at_boundary(input, input_records(input)); }

namespace {

Token new_token(TokenKind kind, std::string_view text, Span span) {
  Token t;
  t.kind = kind;
  t.text = text;
  t.span = span;
  return t;
}

// The tokens of a text record, lexed as the compiler reads them: all at the call site.
bool read_text(std::string_view text, BoundaryOutput& out) {
  lexer::LexResult lexed = lexer::lex(text);
  if (!lexed.ok()) {
    out.message = "a text record does not lex: " + std::string(text);
    return false;
  }
  for (Token t : lexed.tokens.tokens()) {
    // The lex result dies with this function, so each text is copied into `out.texts` and the
    // token pointed at the copy. Appending to a deque leaves earlier elements in place, which
    // keeps the earlier views valid.
    out.texts.emplace_back(t.text);
    t.text = out.texts.back();
    t.span = kCallSite;
    // Without this, `describe` could mark a lexed identifier or literal as copied.
    t.source = kNoSource;
    out.tokens.push_back(t);
  }
  return true;
}

}  // namespace

// Group lengths are left out, as the Rust side never reads them.
void read_records(const TokenBuffer& input, const PlomeOutToken* records, size_t count, std::string_view text,
                  BoundaryOutput& out) {
  // Indexes into `out.tokens` of the groups still open, innermost last.
  std::vector<size_t> open;
  for (size_t i = 0; i < count; ++i) {
    const PlomeOutToken& r = records[i];
    std::string_view own = text.substr(r.text_offset, r.text_len);
    switch (r.kind) {
      case PLOME_COPY: {
        // The input token supplies everything except the span, its text view and `source`
        // included.
        Token t = input.tokens()[r.source];
        t.span = r.span;
        out.tokens.push_back(t);
        break;
      }
      case PLOME_IDENT:
        // The raw prefix travels as the flag: text `type` with a nonzero flag becomes `r#type`.
        out.texts.push_back((r.flag ? "r#" : "") + std::string(own));
        out.tokens.push_back(new_token(TokenKind::Ident, out.texts.back(), r.span));
        break;
      case PLOME_LITERAL:
        out.texts.emplace_back(own);
        out.tokens.push_back(new_token(TokenKind::Literal, out.texts.back(), r.span));
        break;
      case PLOME_PUNCT: {
        out.texts.emplace_back(1, static_cast<char>(r.punct));
        Token t = new_token(TokenKind::Punct, out.texts.back(), r.span);
        t.spacing = r.flag == PLOME_SPACING_JOINT ? Spacing::Joint : Spacing::Alone;
        out.tokens.push_back(t);
        break;
      }
      case PLOME_OPEN: {
        Token t = new_token(TokenKind::Open, {}, r.span);
        t.delim = static_cast<Delimiter>(r.flag);
        open.push_back(out.tokens.size());
        out.tokens.push_back(t);
        break;
      }
      case PLOME_CLOSE: {
        // The matching Open supplies the delimiter and span, so only the kind changes.
        Token t = out.tokens[open.back()];
        open.pop_back();
        t.kind = TokenKind::Close;
        out.tokens.push_back(t);
        break;
      }
      case PLOME_TEXT:
        if (!read_text(own, out)) return;
        break;
      default: out.message = "unknown record kind " + std::to_string(r.kind); return;
    }
  }
}

BoundaryOutput expand_at_boundary(const TokenBuffer& input, const InputRecords& records) {
  PlomeOutput raw;
  plome_derive_expand(records.records.data(), records.records.size(), records.text.data(), records.text.size(),
                      &raw);
  BoundaryOutput out;
  out.status = raw.status;
  if (raw.status == PLOME_STATUS_PANIC)
    out.message.assign(raw.message, raw.message_len);
  else
    read_records(input, raw.tokens, raw.token_count, std::string_view(raw.text, raw.text_len), out);
  // Message and texts have been copied into `out` by now; the raw pointers must not be used after
  // this call.
  plome_output_free(&raw);
  return out;
}

std::string describe(const Token& t) {
  // Indexed by the numeric value of `TokenKind`, so the order must follow that enum.
  static const char* const kKinds[] = {"ident", "punct", "literal", "open", "close"};
  std::string line = kKinds[static_cast<int>(t.kind)];
  if (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal) {
    line += " " + std::string(t.text);
    if (t.source != kNoSource) line += " copied";
  }
  if (t.kind == TokenKind::Punct) line += " " + std::string(t.text) + (t.joint() ? " joint" : " alone");
  if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) line += " " + std::to_string(static_cast<int>(t.delim));
  // Space, `@`, eight hex digits and the terminator take 11 bytes.
  char span[16];
  std::snprintf(span, sizeof span, " @%08x", t.span);
  // A Close's span is its Open's and is never read on its own.
  if (t.kind != TokenKind::Close) line += span;
  return line;
}

std::vector<std::string> describe(TokenSpan tokens) {
  std::vector<std::string> lines;
  for (const Token& t : tokens) lines.push_back(describe(t));
  return lines;
}

}  // namespace plome::testing
