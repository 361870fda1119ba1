// Rust source text to the core's token model, as the compiler's procedural-macro interface
// would hand it over: doc comments become `#[doc = "..."]` attributes, multi-character operators
// are single punctuation characters joined by their spacing, and a lifetime is an apostrophe
// joint with an identifier.
//
// Only tests and tools use this; the derive itself receives tokens from the compiler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "token_buffer.h"

namespace plome::lexer {

// A position in the source: 1-based line, 1-based column counted in characters.
struct LineCol {
  uint32_t line = 0;
  uint32_t column = 0;

  bool operator==(const LineCol& other) const { return line == other.line && column == other.column; }
};

struct LexError {
  std::string message;
  LineCol at;

  // "line:column: message"
  std::string to_string() const;
};

struct LexResult {
  // Token #i has span input_span(i) and source i, like the compiler's input to the derive (a
  // Close token carries its Open's span, as TokenBufferBuilder::close_group makes it). The texts live
  // in the buffer itself, so the source text need not outlive it. Empty when lexing failed.
  TokenBuffer tokens;
  // positions[i] is where token #i starts; the tokens of a doc comment all start at the comment.
  std::vector<LineCol> positions;
  std::optional<LexError> error;

  bool ok() const { return !error.has_value(); }
  // Where the input token that a span points at starts, for input spans and spans located at an
  // input token; nothing for call-site and mixed-site spans or an index past the end.
  std::optional<LineCol> line_col(Span span) const;
};

// Lexes a whole source text (UTF-8; a leading byte-order mark is skipped). Stops at the first
// error.
LexResult lex(std::string_view source);

}  // namespace plome::lexer
