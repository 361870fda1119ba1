// What the analysis decides for one field: the record that each binding of the structure view
// carries. The structure walker leaves it empty, the analysis fills it in, and the output forms
// read it while they walk the variants and their bindings, so a field's facts are never looked
// up by position in a list of their own.
#pragma once

#include <stdint.h>

#include "name_set.h"
#include "str.h"
#include "syntax.h"

namespace plome {

// Type-parameter names, raw prefix removed; membership by text. The field type checker looks
// up in it every bare one-segment path type of a field.
using TypeParamSet = NameSet;

// How one field's type uses the item's generic parameters.
struct FieldParamUsage {
  bool uses_lt = false;
  bool uses_type_params = false;  // a type parameter, or a const one among generic arguments
};

// What the manual form asks of one field.
enum class DemandKind : uint8_t {
  // The field names the item's lifetime: its type with `'static` implements the trait with its
  // type with {LT} as `Output`, and that type is a subtype of the real field of `Output`.
  Plomeable,
  // It does not: its type is `'static`.
  Static,
};

// Everything the analysis decides for one field. The types and the span serve the checks of
// whichever form is chosen: the manual form's demands, or the automatic form's located check.
struct FieldFacts {
  FieldParamUsage usage;  // every item

  // {FIELD_TYPE_STATIC}: the item's lifetime replaced by `'static`; nullptr where the chosen
  // form writes no check of the field.
  const Node* static_type = nullptr;
  // {FIELD_TYPE_LT}: replaced by {LT}; for the manual form's Plomeable demands and the automatic
  // form's located checks.
  const Node* lt_type = nullptr;
  // Where the compiler reports a failed check: the field's type (field_check_span).
  Span check_span = kCallSite;

  // Form::Manual: the field's demand, decided before anything of the impl is written.
  DemandKind demand = DemandKind::Static;
  // The demand as a predicate of the impl's where clause when the type names a type parameter,
  // so that each use of the impl checks it; nullptr otherwise.
  const Node* predicate = nullptr;

  // The type that never-run code writes into the field's place in `Output`: {FIELD_TYPE_LT} for a
  // Plomeable demand; for a static one {FIELD_TYPE_STATIC}, the other direction of the `'static`
  // demand: a real field that reaches the lifetime through a name the text does not show
  // (`<Self as Tr>::Out`) fails it.
  const Node* place_type() const { return demand == DemandKind::Plomeable ? lt_type : static_type; }

  // Form::Automatic: the located check, for diagnostics only (field_checks.h). The field's type
  // with `'static` must be a subtype of its type with {LT}, in a function of its own, so that a
  // field that is not covariant is reported at the field, with the compiler's note on the
  // invariant type, before `transform` (the proof) fails at the derive. The function's name,
  // `__plome_derive_check_N` with N counting the checks; empty when the field gets none.
  Str check_name;
};

}  // namespace plome
