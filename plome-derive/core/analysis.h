// The analysis: every product the output forms need, computed for every item before a form is
// chosen. The analysis decides; the forms only write tokens.
#pragma once

#include "arena.h"
#include "lifetimes.h"
#include "name_set.h"
#include "str.h"
#include "structure.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

// How one field's type uses the item's generic parameters.
struct FieldParamUsage {
  bool uses_lt = false;
  bool uses_type_params = false;
};

// Type-parameter names, raw prefix removed; membership by text.
using TypeParamSet = NameSet;

enum class Form : uint8_t { LifetimeFree, Rejected, Manual, Automatic };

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
        field_usage(arena) {}

  const Token* name = nullptr;                 // {NAME}
  // {TYPE_PARAMS}: the TypeParam and ConstParam nodes in declaration order, without default;
  // bounds that name the item's lifetime restated (lifetime_bounds.h).
  Vec<const Node*> impl_params;
  Vec<const Token*> type_param_names;  // the type parameters' names, raw prefix kept
  Vec<const Token*> param_args;        // {TYPE_PARAM_NAMES}: type and const, in order
  // {WHERE_PREDICATES}: the item's TypePredicates, restated likewise.
  Vec<const Node*> where_predicates;
  Vec<const Node*> static_bounds;  // {STATIC_BOUNDS}: `P: 'static` TypePredicates
  // The predicates that restate, after the item's own, the bounds that name its lifetime.
  Vec<const Node*> lt_bounds;
  Str lt_name;                    // the item's lifetime name, raw prefix removed
  TypeParamSet type_params;                    // the type-parameter name set
  NameSet const_params;                        // the const parameters' names, raw prefix removed
  size_t depth = 0;                            // the bound-lifetime depth n
  StructureView structure;                     // every binding by value
  Vec<FieldParamUsage> field_usage;    // one per binding, in view order
  LifetimeText lt;                             // {LT}
  LifetimeText lt2;                            // {LT2}
  Form form = Form::Automatic;
  Str rejection;                  // the message of Form::Rejected
  Span rejection_span = kCallSite;             // where the compiler shows it
};

// Runs the analysis of a parsed item and chooses its form. Returns false with *panic set when
// the invocation must stop: a union, or an internal consistency failure.
bool analyze(Arena& arena, const Node& item, Analysis* analysis, Str* panic);

}  // namespace plome
