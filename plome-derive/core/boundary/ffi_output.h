// The core's output tokens written as the boundary's output records (ffi.h).
#pragma once

#include "arena.h"
#include "ffi.h"
#include "token.h"
#include "vec.h"

namespace plome {

// The records and the texts they point into; what PlomeOutput points at until it is freed.
struct OutputRecords {
  explicit OutputRecords(Arena& arena) : tokens(arena), text(arena) {}

  Vec<PlomeOutToken> tokens;
  Vec<char> text;
  size_t symbol_count = 0;
};

// Writes one record per token. Scratch space comes from the arena.
void write_output_records(Arena& arena, const Vec<Token>& tokens, OutputRecords& out);

}  // namespace plome
