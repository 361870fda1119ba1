// The automatic form's located checks: which fields get one, what it reads (the field's type),
// and where the compiler reports a check that fails.
#pragma once

#include "arena.h"
#include "lifetimes.h"
#include "str.h"
#include "structure.h"
#include "syntax.h"
#include "token.h"

namespace plome {

// The first token of the field's type, resolved at the call site: a check's tokens that carry
// it make the compiler's error point at the field's type (`Cell` of `last: Cell<&'a str>`).
Span field_check_span(const Binding& binding);

// Whether a check outside the item reads the type as the item does. `Self` means the item at
// `'static` there, not the item at its own lifetime, and a macro may expand to `Self`: such a
// check could fail where the item is covariant, so those fields get none. A macro call is told
// by its `!`, wherever it stands (also inside an array length); the never type and negation
// in a length are left out with them. A trait object without `dyn` (edition 2015) is left out
// too: in a type whose tokens come partly from the derive (its lifetimes), the compiler reads it
// in the derive's edition, where it is no type.
bool reads_alike_outside_the_item(const Node& ty);

// The automatic form's located checks, in each binding's facts: one for every field that names
// the item's lifetime `lt_name` (its usage says so), unless its type is covariant by its shape
// alone, names `Self` or holds a macro call. The checks are numbered in view order; returns
// how many there are.
size_t decide_located_checks(Arena& arena, Str lt_name, LifetimeText lt, StructureView& view);

}  // namespace plome
