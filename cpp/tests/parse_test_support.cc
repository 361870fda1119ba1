#include "parse_test_support.h"

#include "syntax_dump.h"
#include "syntax_verify.h"
#include "token_buffer_builder.h"

namespace plome::testing {

namespace {

constexpr std::string_view kNoneOpen = "__none_open";
constexpr std::string_view kNoneClose = "__none_close";
constexpr std::string_view kDollarCrate = "__dollar_crate";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Copies tokens, turning the stand-ins for invisible delimiters and `$crate` into what they
// stand for. Groups may open in one call and close in a later one.
void copy_tokens(const Token* begin, const Token* end, TokenBufferBuilder& out) {
  for (const Token* t = begin; t != end; ++t) {
    if (t->is_open() || t->is_ident(kNoneOpen)) {
      out.open_group(t->is_open() ? t->delim : Delimiter::None, t->span);
    } else if (t->is_close() || t->is_ident(kNoneClose)) {
      out.close_group();
    } else if (t->is_ident(kDollarCrate)) {
      Token copy = *t;
      copy.text = "$crate";
      out.push(copy);
    } else {
      out.push(*t);
    }
  }
}

// `text#index` of the first token with this span (a group's Close shares its Open's span).
std::string describe_position(const TokenBuffer& tokens, Span span) {
  if (span == kCallSite) return "end";
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens.tokens()[i];
    if (t.span != span) continue;
    static constexpr const char* kOpen[] = {"(", "{", "[", "\xE2\x9F\xA6"};
    std::string text = t.is_open() ? kOpen[static_cast<int>(t.delim)] : std::string(t.text);
    return text + "#" + std::to_string(i);
  }
  return "unknown span";
}

lexer::LexResult lex_marked(std::string_view source) {
  std::string text(source);
  replace_all(text, "\xE2\x9F\xA6", " " + std::string(kNoneOpen) + " ");
  replace_all(text, "\xE2\x9F\xA7", " " + std::string(kNoneClose) + " ");
  replace_all(text, "$crate", kDollarCrate);
  return lexer::lex(text);
}

const Token* find_ident(const TokenBuffer& tokens, std::string_view word) {
  for (const Token& t : tokens.tokens())
    if (t.is_ident(word)) return &t;
  return tokens.end();
}

}  // namespace

std::unique_ptr<SourceTokens> tokens_of(std::string_view source) {
  auto out = std::make_unique<SourceTokens>();
  out->lexed = lex_marked(source);
  if (!out->lexed.ok()) {
    out->error = out->lexed.error->to_string();
    return out;
  }
  TokenBufferBuilder tokens;
  copy_tokens(out->lexed.tokens.begin(), out->lexed.tokens.end(), tokens);
  out->tokens = tokens.finish();
  return out;
}

std::unique_ptr<SourceTokens> nested_tokens(std::string_view open, std::string_view inner, std::string_view close,
                                            size_t depth) {
  // One copy of the shape, with the two seams marked, is lexed; its pieces are then repeated.
  constexpr std::string_view kSeam = "__seam";
  auto out = std::make_unique<SourceTokens>();
  std::string seam = " " + std::string(kSeam) + " ";
  out->lexed = lex_marked(std::string(open) + seam + std::string(inner) + seam + std::string(close));
  if (!out->lexed.ok()) {
    out->error = out->lexed.error->to_string();
    return out;
  }
  const TokenBuffer& lexed = out->lexed.tokens;
  const Token* first_seam = find_ident(lexed, kSeam);
  const Token* second_seam = first_seam + 1;
  while (!second_seam->is_ident(kSeam)) ++second_seam;
  TokenBufferBuilder tokens;
  for (size_t i = 0; i < depth; ++i) copy_tokens(lexed.begin(), first_seam, tokens);
  copy_tokens(first_seam + 1, second_seam, tokens);
  for (size_t i = 0; i < depth; ++i) copy_tokens(second_seam + 1, lexed.end(), tokens);
  out->tokens = tokens.finish();
  return out;
}

std::string parse_dump(std::string_view source, Rule rule) { return parse_dump(*tokens_of(source), rule); }

std::string parse_dump(const SourceTokens& input, Rule rule) {
  if (!input.error.empty()) return "lex error: " + input.error;
  Arena arena;
  Failure failure(arena);
  const Node* node = parse_all(arena, Cursor::over(input.tokens), rule, failure);
  if (node) {
    std::string problem = verify(*node);
    return problem.empty() ? dump(*node) : "layout: " + problem;
  }
  const ErrorMessage& m = failure.rejection().messages[0];
  return "error: " + std::string(m.text) + " @ " + describe_position(input.tokens, m.start);
}

std::string round_trip_mismatch(std::string_view source, Rule rule) {
  return round_trip_mismatch(*tokens_of(source), rule);
}

std::string round_trip_mismatch(const SourceTokens& input, Rule rule) {
  if (!input.error.empty()) return "lex error: " + input.error;
  return round_trip_mismatch(input.tokens, rule);
}

}  // namespace plome::testing
