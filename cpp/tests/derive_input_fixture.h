// Rust source text parsed as the derive receives it, for the tests of the analysis and the
// tools it uses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "arena.h"
#include "lexer.h"
#include "syntax.h"

namespace plome::testing {

struct ParsedInput {
  Arena arena;
  lexer::LexResult lexed;
  const Node* item = nullptr;  // nullptr when lexing or parsing failed or the tree breaks a layout
  std::string error;           // the lexer's or the parser's message, or the layout's problem, then
};

// Lexes and parses `source` as one derive input. Never returns nullptr.
std::unique_ptr<ParsedInput> parse_input(std::string_view source);

// The item of `struct S(TYPE);`, for tests of one type: parse_input with that wrapping.
std::unique_ptr<ParsedInput> parse_field_type(std::string_view type);
// The declared type of the first field of a parsed struct, or nullptr.
const Node* first_field_type(const ParsedInput& input);

// The node's tokens as written, in canonical token text: `T : Clone`.
std::string render(Arena& arena, const Node& node);

// The span of the input token that starts at the n-th occurrence (from 0) of the token text
// `text` among the lexed tokens.
Span span_of(const ParsedInput& input, std::string_view text, size_t n = 0);

}  // namespace plome::testing
