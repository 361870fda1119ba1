#include "lib.h"

#include "error.h"
#include "parser.h"
#include "token_builder.h"

namespace plome {

Expansion rejected(Arena& arena, Error error) {
  TokenBuilder out(arena);
  append_compile_errors(error, out);
  return Expansion{out.take(), kNone, move(error)};
}

Expansion plomeable_derive(Arena& arena, Cursor input) {
  Error error(arena);
  const Node* item = parse_derive_input(arena, input, &error);
  if (!item) return rejected(arena, move(error));
  return plomeable_derive_impl(arena, *item);
}

}  // namespace plome
