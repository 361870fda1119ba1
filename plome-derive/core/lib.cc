#include "lib.h"

#include "error.h"
#include "parser.h"
#include "token_builder.h"

namespace plome {

Expansion plomeable_derive(Arena& arena, const TokenBuffer& input) {
  Error error;
  const Node* item = parse_derive_input(arena, Cursor::over(input), &error);
  if (!item) {
    TokenBuilder out(arena);
    append_compile_errors(error, out);
    return Expansion{out.take(), kNone};
  }
  return plomeable_derive_impl(arena, *item);
}

}  // namespace plome
