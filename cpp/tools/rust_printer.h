// Prints a token stream as Rust source text that lexes back to the same tokens: a line break
// after `{`, `;` and `}` outside parentheses and brackets, four spaces of indentation per
// brace, and single spaces elsewhere. Good enough to read and for rustfmt to take over.
#pragma once

#include <string>

#include "token.h"
#include "token_span.h"

namespace plome::tools {

std::string print_rust(TokenSpan tokens);

}  // namespace plome::tools
