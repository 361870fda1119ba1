// Bounds and predicates that name the item's lifetime. The impl is for the item at `'static` and
// its `Output` is the item at {LT}, so each such bound must hold for both: the `'static` copy
// stands where the original stood, and the {LT} copy follows the item's own predicates.
#pragma once

#include <string_view>
#include <vector>

#include "arena.h"
#include "lifetimes.h"
#include "syntax.h"
#include "token.h"

namespace plome {

// The {LT} copies, in source order, of the bounds in `generics` and `where_clause` that name the
// lifetime `lt_name`: type-parameter bounds, type predicates, and the bounds of the lifetime
// parameter itself and of lifetime predicates. Each copy is one where predicate holding the
// bounds that need restating; a maybe bound (`?Sized`) and the lifetime {LT} itself (implied by
// the `'static` that every type parameter is held to) are left out, and a copy left without
// bounds is not made. Returns false with *panic set when a copy does not parse.
bool lt_copies_of_bounds(Arena& arena, std::string_view lt_name, LifetimeText lt, const Node* generics,
                         const Node* where_clause, std::vector<const Node*>* copies, std::string_view* panic);

// Parses built tokens as one where predicate. The parsed predicate points into its tokens, so
// they are stored in the arena. Returns nullptr with *panic set when they do not parse.
const Node* predicate_from_tokens(Arena& arena, const std::vector<Token>& tokens, std::string_view* panic);

}  // namespace plome
