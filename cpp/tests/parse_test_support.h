// Running one grammar rule over Rust source text, for the parser's tests: the tree dump or the
// error, the round trip of the tokens, and token streams that source text cannot spell.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "arena.h"
#include "lexer.h"
#include "parser.h"
#include "round_trip.h"

namespace plome::testing {

// Lexed source. In the source, `⟦` and `⟧` stand for the delimiters of an invisible group
// (what macro_rules! makes of a `$t:ty` fragment) and `$crate` for the identifier the
// compiler writes for a macro's own crate.
struct SourceTokens {
  lexer::LexResult lexed;
  TokenBuffer tokens;
  std::string error;  // the lexer's message, if it failed
};
std::unique_ptr<SourceTokens> tokens_of(std::string_view source);
// `open` `depth` times, `inner`, `close` `depth` times, lexing each piece only once: `(((u8,),),)`.
std::unique_ptr<SourceTokens> nested_tokens(std::string_view open, std::string_view inner, std::string_view close,
                                            size_t depth);

// What the rule makes of the whole source: the tree dump, or "error: <message> @ <where>",
// where is the offending token as `text#index` (a group's delimiters print as its opening
// one) or `end` for the end of the input, or "layout: <problem>" for a tree whose children do
// not fit their kinds' layouts (syntax_verify.h).
std::string parse_dump(std::string_view source, Rule rule);
std::string parse_dump(const SourceTokens& input, Rule rule);

// Parses the source with the rule and renders the tree back into tokens; returns "" when they
// are the input tokens exactly (kinds, texts, spacing, delimiters, spans), else what differs.
std::string round_trip_mismatch(std::string_view source, Rule rule);
std::string round_trip_mismatch(const SourceTokens& input, Rule rule);

}  // namespace plome::testing
