// The derive's entry: the item's tokens in, the expansion out.
#pragma once

#include "arena.h"
#include "cursor.h"
#include "expansion.h"

namespace plome {

// The entry: parses the item; a parse failure is rejected with the parser's error, anything
// else goes to the generator.
Expansion plomeable_derive(Arena& arena, Cursor input);

}  // namespace plome
