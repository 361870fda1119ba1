// A token buffer flattened into the input records and the text blob that the Rust side hands to
// `plome_derive_expand`: for tests, benchmarks and fuzz targets that call the derive through
// its C entry.
#pragma once

#include <string>
#include <vector>

#include "ffi.h"
#include "token_buffer.h"

namespace plome {

struct InputRecords {
  std::vector<PlomeInToken> records;
  std::string text;
};

InputRecords input_records(const TokenBuffer& input);

}  // namespace plome
