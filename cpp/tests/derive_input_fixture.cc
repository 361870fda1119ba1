/*
 * Lexes, parses and layout-checks Rust text for tests, leaving either a tree or the first failure
 * as text, and reads field types, rendered tokens and spans back out of that result, which has to
 * outlive the nodes taken from it.
 */
#include "derive_input_fixture.h"

#include "parser.h"
#include "render_text.h"
#include "syntax_verify.h"
#include "syntax_view.h"
#include "token_builder.h"

namespace plome::testing {

std::unique_ptr<ParsedInput> parse_input(std::string_view source) {
  auto input = std::make_unique<ParsedInput>();
  input->lexed = lexer::lex(source);
  if (!input->lexed.ok()) {
    input->error = "lex error: " + input->lexed.error->to_string();
    return input;
  }
  Failure failure(input->arena);
  input->item = parse_derive_input(input->arena, Cursor::over(input->lexed.tokens), failure);
  if (!input->item) {
    input->error = "parse error: " + std::string(failure.rejection().messages[0].text);
    return input;
  }
  // A tree whose children do not fit their layouts is no input for the views.
  std::string problem = verify(*input->item);
  if (!problem.empty()) {
    // With the item cleared, callers test one pointer for all three kinds of failure.
    input->item = nullptr;
    input->error = "layout: " + problem;
  }
  return input;
}

std::unique_ptr<ParsedInput> parse_field_type(std::string_view type) {
  return parse_input("struct S(" + std::string(type) + ");");
}

const Node* first_field_type(const ParsedInput& input) {
  if (!input.item) return nullptr;
  const Node* fields = item_fields(*input.item);
  if (!fields) return nullptr;
  for (const Node& field : child_nodes(*fields)) return &field_type(field);
  return nullptr;
}

std::string render(Arena& arena, const Node& node) {
  TokenBuilder out(arena);
  out.append(node);
  return render_tokens(out.tokens());
}

Span span_of(const ParsedInput& input, std::string_view text, size_t n) {
  // The decrement stands last in the condition, so `n` falls only on a text match: n = 1 passes
  // over the first match and returns the second.
  for (const Token& t : input.lexed.tokens.tokens())
    if ((t.is_ident() || t.is_punct() || t.is_literal()) && t.text == text && n-- == 0) return t.span;
  return kCallSite;
}

}  // namespace plome::testing
