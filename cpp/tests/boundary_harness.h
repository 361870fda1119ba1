// The C boundary as the Rust side uses it: a token buffer flattened into the input records,
// and the output records read back into the core's token model, for tests that run the derive
// through `plome_derive_expand` instead of calling the core directly.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ffi.h"
#include "input_records.h"
#include "token_buffer.h"
#include "token_span.h"

namespace plome::testing {

// What the boundary answered, read back as the Rust side reads it: copies become the input
// token they copy (with the span the record gives), new tokens get their texts back, and text
// records are lexed, as the compiler reads them.
struct BoundaryOutput {
  int32_t status = -1;
  std::string message;         // the panic message, or what could not be read back
  std::vector<Token> tokens;   // texts point into `texts` or into the input
  std::deque<std::string> texts;
};

// Reads output records back; copies refer to the tokens of `input`.
void read_records(const TokenBuffer& input, const PlomeOutToken* records, size_t count, std::string_view text,
                  BoundaryOutput& out);

// Runs the derive through the boundary on the records of `input`.
BoundaryOutput expand_at_boundary(const TokenBuffer& input);
// The same on records made by hand.
BoundaryOutput expand_at_boundary(const TokenBuffer& input, const InputRecords& records);

// One token as a line of text that includes everything the compiler sees of it: kind, text,
// spacing, delimiter and span handle; a copy of an input identifier or literal is marked.
std::string describe(const Token& token);
std::vector<std::string> describe(TokenSpan tokens);

}  // namespace plome::testing
