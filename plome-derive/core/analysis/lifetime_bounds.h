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

// What restate_bounds reads: the item's lifetime, the two lifetimes it is restated at, and the
// item's declarations as the impl holds them.
struct BoundsToRestate {
  Str lt_name;      // the item's lifetime, as its parameter names it
  LifetimeText lt;  // {LT}
  LifetimeText lt2;  // {LT2}, which each restated trait bound's `for<..>` binds
  const Node* generics;  // the item's parameter list, for its lifetime parameters' bounds; or nullptr
  const Vec<const Node*>* impl_params;  // as Analysis::impl_params
  // Every predicate of the item's where clause in source order, lifetime predicates included.
  const Vec<const Node*>* where_predicates;
};

// Restates the bounds of `in`'s declarations that name its lifetime.
[[nodiscard]] bool restate_bounds(Arena& arena, const BoundsToRestate& in, BoundsAtBothLifetimes* out,
                                  Failure& failure);

}  // namespace plome
