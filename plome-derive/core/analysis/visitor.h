// The field type checker: which of the item's generic parameters a field's type names, and the
// bound-lifetime depth of a piece of syntax, which keeps the derive's fresh lifetimes apart from
// every lifetime a `for<...>` binder declares.
#pragma once

#include <stddef.h>

#include "field_facts.h"
#include "str.h"
#include "syntax.h"
#include "walk.h"

namespace plome {

struct CheckResult {
  // One more than the largest k of a lifetime `'` + k underscores + `plome` that a binder in
  // the walked syntax declares; 0 when there is none.
  size_t bound_lt_depth = 0;
  bool uses_lt = false;           // a lifetime named `lt_ident` was met
  bool uses_type_params = false;  // a type that is the bare name of a type parameter was met
};

// One walk: the flags only become true and the depth only grows; the walk never stops early.
class Visitor : public Walker {
 public:
  // `lt_ident` is without apostrophe and raw prefix; both are borrowed for the walk.
  Visitor(Str lt_ident, const TypeParamSet& type_params)
      : lt_ident_(lt_ident), type_params_(type_params) {}

  void visit_lifetime(const Node& lifetime) override;
  void visit_path_type(const Node& path_type) override;
  void visit_for_binder(const Node& binder) override;

  CheckResult result() const { return result_; }

 private:
  Str lt_ident_;
  const TypeParamSet& type_params_;
  CheckResult result_;
};

// Walks a field's type for uses of the item's lifetime and type parameters and for binders.
CheckResult check_type_for_parameters(Str lt_ident, const TypeParamSet& type_params, const Node& ty);

// The bound-lifetime depth of one generic parameter (of any kind) of the item.
size_t check_parameter_for_bound_lts(const Node& param);

// The bound-lifetime depth of the item's where clause.
size_t check_where_clause_for_bound_lts(const Node& where_clause);

// The two flags of a check; the depth is dropped.
FieldParamUsage field_param_usage(const CheckResult& result);

}  // namespace plome
