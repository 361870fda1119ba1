#include "lifetime_bounds.h"

#include "syntax_build.h"
#include "syntax_view.h"
#include "visitor.h"

namespace plome {

namespace {

// `for<'_plome> T: Iterator<Item = &'_plome u8>` is not Rust (E0582): a binding may not name a
// lifetime of the binder that the trait's arguments leave out. Such a bound fixes the associated
// type for one lifetime, so no type meets it at `'static` and at a shorter one.
constexpr Str kBindingNamesLt =
    "derive(Plomeable) cannot restate this bound for a shorter lifetime: it binds an associated type to the "
    "item's lifetime, which no argument of the trait names, so it holds at one lifetime only; name the lifetime "
    "among the trait's arguments (`Tr<'a, Out = &'a u8>`)";

// `arena` holds the empty set of type parameters, which takes nothing from it.
bool names_lt(Arena& arena, Str lt_name, const Node& node) {
  TypeParamSet no_type_params(arena);
  return check_type_for_parameters(lt_name, no_type_params, node).uses_lt;
}

// One bounded thing as written: an optional `for<..>` binder, the bounded type or a type
// parameter's name, and its bounds.
struct Bounded {
  explicit Bounded(Arena& arena) : bounds(arena) {}
  const Node* binder = nullptr;
  const Node* type = nullptr;         // nullptr for a type parameter
  const Token* param_name = nullptr;  // the type parameter's name
  Vec<const Node*> bounds;
  bool names_lt = false;  // the binder or the bounded type names the item's lifetime
};

class Restater {
 public:
  Restater(Arena& arena, const BoundsToRestate& in, Failure& failure)
      : arena_(arena), lt_name_(in.lt_name), lt_(in.lt), lt2_(in.lt2), failure_(failure) {}

  // `T: bounds` (without default): at `'static` where it stood, and its tail.
  bool type_param(const Node& param, const Node** in_place, Vec<const Node*>& tail) {
    Bounded b(arena_);
    b.param_name = generic_param_name(param);
    if (const Node* bounds = type_param_bounds(param))
      for (const Node& bound : child_nodes(*bounds)) b.bounds.push_back(&bound);
    if (!needs_restating(b)) {
      *in_place = at(param, static_lt());
      return true;
    }
    *in_place = type_param_with_bounds(arena_, param, kept_bounds(b));
    return tail_of(b, tail);
  }

  // `for<..> Type: bounds`: at `'static` where it stood (nullptr when no bound stays there),
  // and its tail.
  bool type_predicate(const Node& predicate, const Node** in_place, Vec<const Node*>& tail) {
    Bounded b(arena_);
    b.binder = type_predicate_binder(predicate);
    b.type = &type_predicate_type(predicate);
    for (const Node& bound : child_nodes(type_predicate_bounds(predicate))) b.bounds.push_back(&bound);
    b.names_lt = (b.binder && names_lt(arena_, lt_name_, *b.binder)) || names_lt(arena_, lt_name_, *b.type);
    if (!needs_restating(b)) {
      *in_place = at(predicate, static_lt());
      return true;
    }
    Vec<const Node*> kept = kept_bounds(b);
    *in_place = nullptr;
    if (!kept.empty())
      *in_place = make_type_predicate(arena_, binder(false, b.binder, nullptr), *at(*b.type, static_lt()), kept);
    return tail_of(b, tail);
  }

  // `'a: bounds` of the lifetime parameter or of a lifetime predicate: the first lifetime is
  // the one bounded. Only the item's own lifetime has something to say at {LT}.
  void lifetime_bounds(const Node& node, Vec<const Node*>& tail) {
    NodeRange lts = bound_lifetimes(node);
    auto it = lts.begin();
    if (!(it != lts.end()) || lifetime_name(*it) != lt_name_) return;
    Vec<const Node*> bounds(arena_);
    for (++it; it != lts.end(); ++it)
      if (lifetime_name(*it) != lt_name_) bounds.push_back(&*it);
    if (!bounds.empty()) tail.push_back(make_lifetime_predicate(arena_, *make_lifetime(arena_, lt_), bounds));
  }

 private:
  const Node* at(const Node& node, LifetimeText lt) { return replace_lifetime(arena_, lt_name_, node, lt); }

  // A trait bound about a type that names the lifetime, or naming it itself.
  bool is_restated_trait_bound(const Bounded& b, const Node& bound) const {
    bool trait = bound.is(NodeKind::TraitBound) && !is_maybe_bound(bound);
    return trait && (b.names_lt || names_lt(arena_, lt_name_, bound));
  }

  // An outlives bound whose {LT} copy says something: one other than the item's lifetime (in
  // practice `'static`) on a type that names the lifetime.
  bool has_lt_copy(const Bounded& b, const Node& bound) const {
    return b.names_lt && bound.is(NodeKind::Lifetime) && lifetime_name(bound) != lt_name_;
  }

  bool needs_restating(const Bounded& b) const {
    for (const Node* bound : b.bounds)
      if (is_restated_trait_bound(b, *bound) || has_lt_copy(b, *bound)) return true;
    return false;
  }

  // The bounds that stay where they stood, at `'static`.
  Vec<const Node*> kept_bounds(const Bounded& b) {
    Vec<const Node*> kept(arena_);
    for (const Node* bound : b.bounds)
      if (!is_restated_trait_bound(b, *bound)) kept.push_back(at(*bound, static_lt()));
    return kept;
  }

  // `for<{LT2}, ..>` with the parameters of the given binders; nullptr when it would be empty.
  const Node* binder(bool with_lt2, const Node* first, const Node* second) {
    Vec<const Node*> params(arena_);
    if (with_lt2) params.push_back(make_lifetime_param(arena_, *make_lifetime(arena_, lt2_)));
    for (const Node* binder : {first, second})
      if (binder)
        for (const Node& param : child_nodes(*binder)) params.push_back(&param);
    return params.empty() ? nullptr : make_for_binder(arena_, params);
  }

  // The first associated-type binding (`Item = ..`, `Item: ..`, `-> ..`) of the trait's last
  // segment that names the lifetime while neither the bounded type nor any argument of the
  // trait does; nullptr when there is none.
  const Node* binding_outside_inputs(const Bounded& b, const Node& bound) const {
    if (b.names_lt) return nullptr;
    const Node* binding = nullptr;
    bool inputs_name_lt = false;
    const Node& path = trait_bound_path(bound);
    const Node& last = last_path_segment(path);
    for (const Node& segment : path_segments(path)) {
      const Node* args = segment_args(segment);
      if (!args) continue;
      for (const Node& arg : child_nodes(*args)) {
        if (!names_lt(arena_, lt_name_, arg)) continue;
        if (!is_assoc_binding(arg)) inputs_name_lt = true;
        else if (!binding && &segment == &last) binding = &arg;
      }
    }
    return inputs_name_lt ? nullptr : binding;
  }

  // One `for<{LT2}, ..> Type: Bound` for every restated trait bound, then the {LT} copy of
  // the outlives bounds that have one. A trait bound loses its own binder to the predicate's:
  // a bound cannot have a binder of its own under a predicate that has one (E0316).
  bool tail_of(const Bounded& b, Vec<const Node*>& tail) {
    for (const Node* bound : b.bounds) {
      if (!is_restated_trait_bound(b, *bound)) continue;
      if (const Node* binding = binding_outside_inputs(b, *bound))
        return failure_.reject(Error::at(arena_, binding->first_token()->span, kBindingNamesLt));
      const Node* restated = trait_bound_without_binders(arena_, *bound, *at(trait_bound_path(*bound), lt2_));
      const Node* for_lt2 = binder(true, b.binder, trait_bound_binder(*bound));
      tail.push_back(make_type_predicate(arena_, for_lt2, *bounded_at(b, lt2_), {restated}));
    }
    Vec<const Node*> copies(arena_);
    for (const Node* bound : b.bounds)
      if (has_lt_copy(b, *bound)) copies.push_back(bound);
    if (!copies.empty())
      tail.push_back(make_type_predicate(arena_, binder(false, b.binder, nullptr), *bounded_at(b, lt_), copies));
    return true;
  }

  const Node* bounded_at(const Bounded& b, LifetimeText lt) {
    return b.type ? at(*b.type, lt) : make_name_type(arena_, *b.param_name);
  }

  Arena& arena_;
  Str lt_name_;
  LifetimeText lt_;
  LifetimeText lt2_;
  Failure& failure_;
};

}  // namespace

bool restate_bounds(Arena& arena, const BoundsToRestate& in, BoundsAtBothLifetimes* out, Failure& failure) {
  Restater restate(arena, in, failure);
  if (in.generics)
    for (const Node& param : children_of(*in.generics, NodeKind::LifetimeParam))
      restate.lifetime_bounds(param, out->tail);
  for (const Node* param : *in.impl_params) {
    const Node* in_place = param;
    if (param->is(NodeKind::TypeParam) && !restate.type_param(*param, &in_place, out->tail)) return false;
    out->impl_params.push_back(in_place);
  }
  for (const Node* predicate : *in.where_predicates) {
    if (predicate->is(NodeKind::LifetimePredicate)) {
      restate.lifetime_bounds(*predicate, out->tail);
      continue;
    }
    const Node* in_place = nullptr;
    if (!restate.type_predicate(*predicate, &in_place, out->tail)) return false;
    if (in_place) out->where_predicates.push_back(in_place);
  }
  return true;
}

}  // namespace plome
