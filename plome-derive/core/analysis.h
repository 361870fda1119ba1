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
        where_predicates(arena),
        static_bounds(arena),
        type_params(arena),
        structure(arena),
        field_usage(arena) {}

  const Token* name = nullptr;                 // {NAME}
  Vec<const Node*> impl_params;        // {TYPE_PARAMS}: TypeParam nodes without default
  Vec<const Token*> type_param_names;  // {TYPE_PARAM_NAMES}, raw prefix kept
  Vec<const Node*> where_predicates;   // {WHERE_PREDICATES}: the item's TypePredicates
  Vec<const Node*> static_bounds;      // {STATIC_BOUNDS}: `P: 'static` TypePredicates
  Str lt_name;                    // the item's lifetime name, raw prefix removed
  TypeParamSet type_params;                    // the type-parameter name set
  size_t depth = 0;                            // the bound-lifetime depth n
  StructureView structure;                     // every binding by value
  Vec<FieldParamUsage> field_usage;    // one per binding, in view order
  LifetimeText lt;                             // {LT}
  LifetimeText lt2;                            // {LT2}
  Form form = Form::Automatic;
  Span generics_span = kCallSite;              // for the rejection of several lifetimes
};

// Runs the analysis of a parsed item and chooses its form. Returns false with *panic set when
// the invocation must stop: a union, or an internal consistency failure.
bool analyze(Arena& arena, const Node& item, Analysis* analysis, Str* panic);

}  // namespace plome
