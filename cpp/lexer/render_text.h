// Canonical text of a token stream for test expectations: `unsafe impl < 'plome , T >`.
#pragma once

#include <string>

#include "token.h"
#include "token_span.h"

namespace plome {

// Tokens separated by single spaces. A joint punctuation character is glued to a following
// identifier, punctuation character or literal (`::`, `->`, `'a`). Groups print their
// delimiters as tokens of their own (`( a , b )`); an invisible group prints its contents only.
std::string render_tokens(const Token* begin, const Token* end);
inline std::string render_tokens(TokenSpan tokens) { return render_tokens(tokens.begin(), tokens.end()); }

}  // namespace plome
