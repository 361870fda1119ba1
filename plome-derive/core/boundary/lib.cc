/*
 * A null item ends the derive early, with the parser's Failure moved into the expansion it
 * returns.
 */
#include "lib.h"

#include "generator.h"
#include "move.h"
#include "parser.h"

namespace plome {

Expansion plomeable_derive(Arena& arena, Cursor input) {
  Failure failure(arena);
  const Node* item = parse_derive_input(arena, input, failure);
  if (!item) return failed_expansion(arena, move(failure));
  return plomeable_derive_impl(arena, *item);
}

}  // namespace plome
