// Finds where a literal token ends, following the compiler's lexer: numbers with their base,
// fraction, exponent and suffix; quoted and raw literals with their prefixes and suffixes.
#pragma once

#include <optional>

#include "source_text.h"

namespace plome::lexer {

struct LiteralScan {
  size_t end = 0;  // one past the literal's last character, suffix included
  std::optional<ScanError> error;
};

// True when a literal other than a character literal starts at `i`: a digit, a quote, or one of
// the prefixes r, b, br, c, cr before a quote (r and br, cr also before `#`). `r#` followed by an
// identifier is a raw identifier, not a literal.
bool starts_literal(const SourceText& text, size_t i);

// Scans the literal at `i`, which starts_literal() accepted or which is a character literal.
LiteralScan scan_literal(const SourceText& text, size_t i);

}  // namespace plome::lexer
