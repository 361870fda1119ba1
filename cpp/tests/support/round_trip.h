// The round trip of the parser: a tree rendered back into tokens must give the tokens it was
// parsed from, kinds, texts, spacing, delimiters and spans alike.
#pragma once

#include <string>

#include "parser.h"
#include "token_buffer.h"

namespace plome::testing {

using Rule = bool (*)(Parser&);

// Parses all of `input` with the rule and renders the tree back into tokens; returns "" when
// they are the input tokens exactly, else the parse error, the node whose children do not fit
// its kind's layout (syntax_verify.h) or the first token that differs.
std::string round_trip_mismatch(const TokenBuffer& input, Rule rule);

}  // namespace plome::testing
