// Bounds and predicates that name the item's lifetime. The impl is for the item at `'static` and
// its `Output` is the item at {LT}, so each such bound must hold for both.
//
// - An outlives bound is stated at `'static` where it stood, and at {LT} after the item's own
//   predicates, unless that copy says nothing: {LT} itself is implied by the `'static` that every
//   type parameter is held to, and `'static` outlives everything.
// - A trait bound is stated once, after the item's own predicates, for every lifetime in the
//   item's lifetime's place: `T: Tr<'a>` becomes `for<{LT2}> T: Tr<{LT2}>`. Two copies that differ
//   only in a lifetime (`T: Tr<'static>` beside `T: Tr<{LT}>`) leave the compiler unable to
//   choose between them (E0283) wherever the bound is needed. For a type held to `'static`, a
//   trait bound holds for `'static` and a shorter lifetime exactly when it holds for all of them.
// - A maybe bound (`?Sized`) stays where it stood, once.
#pragma once

#include "arena.h"
#include "failure.h"
#include "lifetimes.h"
#include "str.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

struct BoundsAtBothLifetimes {
  explicit BoundsAtBothLifetimes(Arena& arena) : impl_params(arena), where_predicates(arena), tail(arena) {}

  // The impl's TypeParam and ConstParam nodes (as Analysis::impl_params), each TypeParam's
  // bounds at `'static` without the trait bounds the tail states.
  Vec<const Node*> impl_params;
  // The item's TypePredicates at `'static`, likewise; a predicate left without bounds is gone.
  Vec<const Node*> where_predicates;
  // The predicates stated after the item's own, in source order.
  Vec<const Node*> tail;
};

// Restates the bounds of `generics` and `where_clause` that name the lifetime `lt_name`.
// `impl_params` and `where_predicates` are the analysis' lists in source order.
[[nodiscard]] bool restate_bounds(Arena& arena, Str lt_name, LifetimeText lt, LifetimeText lt2,
                                  const Node* generics, const Node* where_clause,
                                  const Vec<const Node*>& impl_params,
                                  const Vec<const Node*>& where_predicates, BoundsAtBothLifetimes* out,
                                  Failure& failure);

}  // namespace plome
