// Associated types that the item's bounds fix (`T: Lend<'a, Out = &'a str>`), and field types
// with those projections written out (`&'a <T as Lend<'a>>::Out` as `&'a &'a str`). The manual
// form states a field's where-clause demand in that form: the compiler reduces the projection so
// while it normalizes the impl's where clause, and finding there a demand it reduced, beside the
// one as written, it crashes ("failed region resolution while normalizing ParamEnv") where the
// reduced demand is false. Written out, the demand reads the same to it before and after.
#pragma once

#include "arena.h"
#include "name_set.h"
#include "str.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

// `{param}: {trait path}<{args}, {assoc} = {value}>`, from a bound without a binder of its own.
struct FixedProjection {
  Str param;                  // the type parameter's name, raw prefix removed
  const Node* trait_path = nullptr;
  Str assoc;
  const Node* value = nullptr;
};

// Every such binding of the parameters' bounds and of the where clause's predicates on a bare
// type parameter, but those whose value names the item itself (`Self`, `item_name`): written
// into a demand, such a value would mean the item at `'static` and require the impl itself.
Vec<FixedProjection> fixed_projections(Arena& arena, const Node* generics, const Node* where_clause,
                                       const NameSet& type_params, Str item_name);

// A copy of `ty` in which each `<P as Trait<args>>::Assoc` that a binding fixes is its value;
// `ty` itself when there is none.
const Node* write_out_projections(Arena& arena, const Node& ty, const Vec<FixedProjection>& fixed);

}  // namespace plome
