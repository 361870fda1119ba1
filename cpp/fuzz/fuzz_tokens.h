// Token buffers made from fuzz bytes, one byte per token: every byte picks an entry of a fixed
// vocabulary of identifiers, punctuation (alone or joint), literals and group delimiters. A
// close with no open group is dropped and open groups are closed at the end, so the buffer is
// always balanced, as the compiler guarantees for a derive's input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "token_buffer.h"

namespace plome::fuzz {

TokenBuffer tokens_from_bytes(const uint8_t* data, size_t size);

// The bytes that tokens_from_bytes turns back into `tokens` as closely as the vocabulary
// allows (an unknown identifier becomes `x`, an unknown literal `0`): makes seeds out of
// real items.
std::string bytes_from_tokens(const TokenBuffer& tokens);

}  // namespace plome::fuzz
