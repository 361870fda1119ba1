// Checks the text between the quotes of a character, byte or string literal the way the compiler
// does while lexing: escapes, characters that must be escaped, bare CRs, non-ASCII bytes.
#pragma once

#include <optional>

#include "source_text.h"

namespace plome::lexer {

enum class QuoteKind { Char, Byte, Str, ByteStr, CStr, RawStr, RawByteStr, RawCStr };

// Checks characters [from, to) of `text`, the body of a literal of `kind` that starts (prefix
// included) at `start`.
std::optional<ScanError> check_literal_body(const SourceText& text, size_t start, size_t from, size_t to,
                                            QuoteKind kind);

}  // namespace plome::lexer
