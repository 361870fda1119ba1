#include "lib.h"

#include <utility>

#include "error.h"
#include "generator.h"
#include "parser.h"
#include "token_builder.h"

namespace plome {

Expansion failed_expansion(Arena& arena, Failure failure) {
  TokenBuilder out(arena);
  if (failure.rejected()) append_compile_errors(failure.rejection(), out);
  return Expansion{out.take(), std::move(failure)};
}

Expansion plomeable_derive(Arena& arena, const TokenBuffer& input) {
  Failure failure;
  const Node* item = parse_derive_input(arena, Cursor::over(input), failure);
  if (!item) return failed_expansion(arena, std::move(failure));
  return plomeable_derive_impl(arena, *item);
}

}  // namespace plome
