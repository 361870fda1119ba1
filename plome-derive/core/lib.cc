#include "lib.h"

#include "error.h"
#include "generator.h"
#include "move.h"
#include "parser.h"
#include "token_builder.h"

namespace plome {

Expansion failed_expansion(Arena& arena, Failure failure) {
  TokenBuilder out(arena);
  if (failure.rejected()) append_compile_errors(failure.rejection(), out);
  return Expansion{out.take(), move(failure)};
}

Expansion plomeable_derive(Arena& arena, Cursor input) {
  Failure failure(arena);
  const Node* item = parse_derive_input(arena, input, failure);
  if (!item) return failed_expansion(arena, move(failure));
  return plomeable_derive_impl(arena, *item);
}

}  // namespace plome
