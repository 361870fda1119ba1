// The analysis: every product the output forms need, computed for every item before a form is
// chosen. The analysis decides; the forms only write tokens.
#pragma once

#include <string_view>
#include <vector>

#include "arena.h"
#include "lifetimes.h"
#include "name_set.h"
#include "structure.h"
#include "syntax.h"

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
  const Token* name = nullptr;                 // {NAME}
  // {TYPE_PARAMS}: the TypeParam and ConstParam nodes in declaration order, without default;
  // bounds that name the item's lifetime restated (lifetime_bounds.h).
  std::vector<const Node*> impl_params;
  std::vector<const Token*> type_param_names;  // the type parameters' names, raw prefix kept
  std::vector<const Token*> param_args;        // {TYPE_PARAM_NAMES}: type and const, in order
  // {WHERE_PREDICATES}: the item's TypePredicates, restated likewise.
  std::vector<const Node*> where_predicates;
  std::vector<const Node*> static_bounds;  // {STATIC_BOUNDS}: `P: 'static` TypePredicates
  // The predicates that restate, after the item's own, the bounds that name its lifetime.
  std::vector<const Node*> lt_bounds;
  std::string_view lt_name;                    // the item's lifetime name, raw prefix removed
  TypeParamSet type_params;                    // the type-parameter name set
  NameSet const_params;                        // the const parameters' names, raw prefix removed
  size_t depth = 0;                            // the bound-lifetime depth n
  StructureView structure;                     // every binding by value
  std::vector<FieldParamUsage> field_usage;    // one per binding, in view order
  LifetimeText lt;                             // {LT}
  LifetimeText lt2;                            // {LT2}
  Form form = Form::Automatic;
  std::string_view rejection;                  // the message of Form::Rejected
  Span rejection_span = kCallSite;             // where the compiler shows it
};

// Runs the analysis of a parsed item and chooses its form. Returns false with *panic set when
// the invocation must stop: a union, or an internal consistency failure.
bool analyze(Arena& arena, const Node& item, Analysis* analysis, std::string_view* panic);

}  // namespace plome
