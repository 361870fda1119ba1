// Tokens as text that shows their spacing, for tests that compare what a builder wrote.
#pragma once

#include <string>

#include "token.h"
#include "vec.h"

namespace plome::testing {

// The tokens with a space after each one that is not joint punctuation: `'a`, `::`, `>:` show;
// group delimiters as their characters.
std::string spaced(const Vec<Token>& tokens);

}  // namespace plome::testing
