// The string literal that stands for a doc comment's text in its `#[doc = ...]` attribute.
#pragma once

#include <string>

#include "source_text.h"

namespace plome::lexer {

// Quotes characters [from, to) of `text` the way the compiler writes a doc comment's literal:
// every character escaped as a char's debug form would be (`\"`, `\'`, `\\`, `\n`, `\t`, and
// `\u{..}` for control, format, separator and combining characters).
std::string doc_literal(const SourceText& text, size_t from, size_t to);

// `\u{2192}`: the escape of any character, in lowercase hex without leading zeros.
std::string unicode_escape(char32_t c);

}  // namespace plome::lexer
