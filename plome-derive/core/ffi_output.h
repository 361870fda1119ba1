// The core's output tokens written as the boundary's output records (ffi.h).
#pragma once

#include <vector>

#include "arena.h"
#include "ffi.h"
#include "token.h"

namespace plome {

// The records and the texts they point into; what PlomeOutput points at until it is freed.
struct OutputRecords {
  std::vector<PlomeOutToken> tokens;
  std::vector<char> text;
  size_t symbol_count = 0;
};

// Writes one record per token. Scratch space comes from the arena.
void write_output_records(Arena& arena, const std::vector<Token>& tokens, OutputRecords& out);

}  // namespace plome
