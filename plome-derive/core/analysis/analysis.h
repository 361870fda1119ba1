// The analysis: every product the output forms need, computed for every item before a form is
// chosen, and what the chosen form asks of each field (its binding's facts). The analysis
// decides; the forms only write tokens.
#pragma once

#include "arena.h"
#include "failure.h"
#include "lifetimes.h"
#include "name_set.h"
#include "projections.h"
#include "str.h"
#include "structure.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

enum class Form : uint8_t { LifetimeFree, Manual, Automatic };

struct Analysis {
  explicit Analysis(Arena& arena)
      : impl_params(arena),
        type_param_names(arena),
        param_args(arena),
        where_predicates(arena),
        static_bounds(arena),
        lt_bounds(arena),
        type_params(arena),
        const_params(arena),
        structure(arena),
        fixed_projections(arena) {}

  const Token* name = nullptr;                 // {NAME}
  // {TYPE_PARAMS}: the TypeParam and ConstParam nodes in declaration order, without default;
  // bounds that name the item's lifetime restated (lifetime_bounds.h).
  Vec<const Node*> impl_params;
  Vec<const Token*> type_param_names;  // the type parameters' names, raw prefix kept
  Vec<const Token*> param_args;        // {TYPE_PARAM_NAMES}: type and const, in order
  // {WHERE_PREDICATES}: the item's TypePredicates, restated likewise.
  Vec<const Node*> where_predicates;
  Vec<const Node*> static_bounds;  // {STATIC_BOUNDS}: `P: 'static` TypePredicates
  // {LT_BOUNDS}: the predicates that restate, after the item's own, the bounds that name its
  // lifetime (lifetime_bounds.h).
  Vec<const Node*> lt_bounds;
  Str lt_name;                    // the item's lifetime name, raw prefix removed
  TypeParamSet type_params;                    // the type-parameter name set
  NameSet const_params;                        // the const parameters' names, raw prefix removed
  size_t depth = 0;                            // the bound-lifetime depth n
  // Every binding by value, each carrying its field's facts: the usage for every item, and
  // what the chosen form asks of the field (field_facts.h).
  StructureView structure;
  LifetimeText lt;                             // {LT}
  LifetimeText lt2;                            // {LT2}
  // The closure type parameter of `transform_mut`. The method sits inside an impl that
  // declares the item's type and const parameters, and a method may not redeclare one of them,
  // so it is `F` unless a parameter is called `F`; then the first of `_F`, `__F`, ... that
  // none of them bears.
  Str closure_type;
  // An enum with a variant called `Output`: there `Self::Output` could name the variant.
  bool output_is_ambiguous = false;
  Form form = Form::Automatic;
  // Form::Manual only: the projections the item's bounds fix, written out in the where-clause
  // demands (projections.h).
  Vec<FixedProjection> fixed_projections;
  // Form::Automatic only: how many fields have a located check (field_checks.h).
  size_t located_checks = 0;
};

// Runs the analysis of a parsed item and chooses its form. Returns false when the item is
// rejected (several lifetime parameters; a packed struct in the manual form), after every
// product is made, or when the invocation stops (a union, an internal consistency failure).
[[nodiscard]] bool analyze(Arena& arena, const Node& item, Analysis* analysis, Failure& failure);

}  // namespace plome
