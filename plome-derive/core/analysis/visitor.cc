#include "visitor.h"

#include "lifetimes.h"
#include "syntax_view.h"

namespace plome {

namespace {

constexpr Str kFreshLtStem = "plome";

// The depth a binder's lifetime named `name` (apostrophe and raw prefix removed) demands:
// k + 1 for k underscores followed by `plome`, 0 for every other name.
size_t depth_demanded_by(Str name) {
  if (name.size() < kFreshLtStem.size()) return 0;
  size_t k = name.size() - kFreshLtStem.size();
  if (name.substr(k) != kFreshLtStem) return 0;
  for (size_t i = 0; i < k; ++i)
    if (name[i] != '_') return 0;
  return k + 1;
}

size_t bound_lt_depth_of(const Node& node) {
  // An empty set takes no memory from its arena.
  Arena no_storage;
  TypeParamSet no_type_params(no_storage);
  Visitor visitor(ignored_lifetime_ident(), no_type_params);
  visitor.walk(node);
  return visitor.result().bound_lt_depth;
}

}  // namespace

void Visitor::visit_lifetime(const Node& lifetime) {
  if (lifetime_name(lifetime) == lt_ident_) result_.uses_lt = true;
  walk_children(lifetime);
}

// `T` counts; `T::Item`, `::T`, `T<U>` and `<T as Tr>::Item` do not (the last one's `T` is
// met again as a type of its own inside the qualified self).
void Visitor::visit_path_type(const Node& path_type) {
  const Node& path = *path_type.child(NodeKind::Path);
  const Token* ident = path_bare_ident(path);
  if (ident && type_params_.count(unraw(ident->text))) result_.uses_type_params = true;
  walk_children(path_type);
}

void Visitor::visit_for_binder(const Node& binder) {
  for (const Node& param : children_of(binder, NodeKind::LifetimeParam)) {
    size_t demanded = depth_demanded_by(lifetime_name(lifetime_param_lifetime(param)));
    if (demanded > result_.bound_lt_depth) result_.bound_lt_depth = demanded;
  }
  walk_children(binder);
}

CheckResult check_type_for_parameters(Str lt_ident, const TypeParamSet& type_params, const Node& ty) {
  Visitor visitor(lt_ident, type_params);
  visitor.walk(ty);
  return visitor.result();
}

size_t check_parameter_for_bound_lts(const Node& param) { return bound_lt_depth_of(param); }

size_t check_where_clause_for_bound_lts(const Node& where_clause) { return bound_lt_depth_of(where_clause); }

FieldParamUsage field_param_usage(const CheckResult& result) {
  return FieldParamUsage{result.uses_lt, result.uses_type_params};
}

}  // namespace plome
