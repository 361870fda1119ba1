// The analysis in its fixed order: every product is made for every item, and only then is the
// form chosen.
#include "analysis.h"

#include "field_checks.h"
#include "lifetime_bounds.h"
#include "predicates.h"
#include "self_names.h"
#include "syntax_view.h"
#include "visitor.h"

namespace plome {

namespace {

constexpr Str kManualProof = "prove_covariance_manually";
constexpr Str kMultipleLifetimes = "derive(Plomeable) cannot have multiple lifetime parameters";
// The manual form's checks borrow every field, and a reference to a field of a packed struct
// may be unaligned (E0793 in code the user cannot change).
constexpr Str kPackedManual =
    "derive(Plomeable) cannot prove the fields of a packed struct: #[plome(prove_covariance_manually)] borrows "
    "each field, and a field of a packed struct may be unaligned";

// A manual-form field that names the item itself gets a where-clause demand that requires the
// impl being defined, which can send the compiler's trait solver into a search without end.
constexpr Str kItemItself =
    "derive(Plomeable) cannot prove a field that names the item itself when the item has type or const "
    "parameters: its demand would require the impl it belongs to; derive without "
    "#[plome(prove_covariance_manually)], or put the field behind a type with its own Plomeable impl";

size_t max_depth(size_t a, size_t b) { return a < b ? b : a; }

// The impl's parameters: the type and const parameters without their defaults, in declaration
// order; lifetime parameters are left out.
void collect_impl_params(Arena& arena, const Node* generics, Analysis& a) {
  if (!generics) return;
  for (const Node& param : child_nodes(*generics)) {
    if (param.is(NodeKind::TypeParam)) a.impl_params.push_back(type_param_without_default(arena, param));
    if (param.is(NodeKind::ConstParam)) a.impl_params.push_back(const_param_without_default(arena, param));
  }
}

// Every impl parameter is an argument of the self and output types, and the type parameters
// are also held to `'static`. collect_impl_params makes nothing else, so the panic guards a
// broken invariant.
[[nodiscard]] bool collect_type_param_names(Analysis& a, Failure& failure) {
  for (const Node* param : a.impl_params) {
    if (!param->is(NodeKind::TypeParam) && !param->is(NodeKind::ConstParam))
      return failure.panic("internal error: entered unreachable code");
    a.param_args.push_back(generic_param_name(*param));
    if (param->is(NodeKind::TypeParam)) a.type_param_names.push_back(generic_param_name(*param));
    if (param->is(NodeKind::ConstParam)) a.const_params.insert(unraw(generic_param_name(*param)->text));
  }
  return true;
}

// The item's type predicates, borrowed; lifetime predicates are dropped.
void collect_where_predicates(const Node* where_clause, Analysis& a) {
  if (!where_clause) return;
  for (const Node& predicate : children_of(*where_clause, NodeKind::TypePredicate))
    a.where_predicates.push_back(&predicate);
}

// `P: 'static` for every type parameter P, P being the input's own token with its span.
void make_static_bounds(Arena& arena, Analysis& a) {
  for (const Token* name : a.type_param_names) a.static_bounds.push_back(outlives_static(arena, *name));
}

// The item's lifetime name: the first lifetime parameter's, or the name no written lifetime
// bears.
Str item_lt_name(Arena& arena, const Node* generics) {
  Vec<const Node*> lts = lifetime_params(arena, generics);
  return lts.empty() ? ignored_lifetime_ident() : lifetime_name(lifetime_param_lifetime(*lts[0]));
}

// `Self` in a bound of the item is the item at its own lifetime, and inside the impl the item at
// `'static`: each bound that names it is written with the item's type instead, which names the
// lifetime, so that it is restated for both.
void replace_self_in_bounds(Arena& arena, const Node* generics, const Analysis& a,
                            std::initializer_list<Vec<const Node*>*> lists) {
  NameSet self_name(arena, {"Self"});
  const Node* item_type = nullptr;
  for (Vec<const Node*>* list : lists) {
    for (const Node*& node : *list) {
      if (!mentions_any(*node, self_name)) continue;
      if (!item_type) {
        const Node& lt = lifetime_param_lifetime(*lifetime_params(arena, generics)[0]);
        item_type = item_type_at(arena, *a.name, lt, a.param_args);
      }
      node = replace_self(arena, *node, *item_type);
    }
  }
}

// The impl is for the item at `'static` and its `Output` for the item at {LT}: bounds that name
// the item's lifetime are restated for both. Items without a lifetime parameter have none.
[[nodiscard]] bool restate_lifetime_bounds(Arena& arena, const Node* generics, const Node* where_clause,
                                           Analysis& a, Failure& failure) {
  // Every predicate of the where clause in source order, lifetime predicates included: the
  // restated bounds keep that order.
  Vec<const Node*> predicates(arena);
  if (where_clause)
    for (const Node& predicate : child_nodes(*where_clause)) predicates.push_back(&predicate);
  replace_self_in_bounds(arena, generics, a, {&a.impl_params, &predicates});
  BoundsAtBothLifetimes restated(arena);
  if (!restate_bounds(arena, BoundsToRestate{a.lt_name, a.lt, a.lt2, generics, &a.impl_params, &predicates},
                      &restated, failure))
    return false;
  a.impl_params = move(restated.impl_params);
  a.where_predicates = move(restated.where_predicates);
  a.lt_bounds = move(restated.tail);
  return true;
}

// The bound-lifetime depth of the declarations: every generic parameter of every kind, then
// the where clause.
size_t declarations_depth(const Node* generics, const Node* where_clause) {
  size_t n = 0;
  if (generics)
    for (const Node& param : child_nodes(*generics)) n = max_depth(n, check_parameter_for_bound_lts(param));
  if (where_clause) n = max_depth(n, check_where_clause_for_bound_lts(*where_clause));
  return n;
}

// The structure view, every binding by value. A union stops the invocation here, before the
// lifetimes are counted.
[[nodiscard]] bool build_view(Arena& arena, const Node& item, Analysis& a, Failure& failure) {
  if (!build_structure(arena, item, &a.structure, failure)) return false;
  bind_all(a.structure, BindingStyle::ByValue);
  return true;
}

// The usage record of every binding, in view order; the field types add to the depth. A const
// parameter among generic arguments counts as a type parameter does: which impl meets the
// field's demand then depends on it.
void check_fields(Analysis& a) {
  for (VariantView& variant : a.structure.variants) {
    for (Binding& binding : variant.bindings) {
      const Node& ty = field_type(*binding.field);
      CheckResult result = check_type_for_parameters(a.lt_name, a.type_params, ty);
      a.depth = max_depth(a.depth, result.bound_lt_depth);
      FieldParamUsage& usage = binding.facts.usage;
      usage = field_param_usage(result);
      usage.uses_type_params = usage.uses_type_params || mentions_any_in_generic_args(ty, a.const_params);
    }
  }
}

[[nodiscard]] bool make_lt(Arena& arena, Str text, LifetimeText* lt, Failure& failure) {
  if (!is_lifetime_text(text)) return failure.panic(arena.concat({"\"", text, "\" is not a valid lifetime"}));
  *lt = custom_lt(arena, text);
  return true;
}

// The fresh lifetimes: {LT} has n underscores, {LT2} one more, so neither is declared by any
// binder.
[[nodiscard]] bool make_fresh_lts(Arena& arena, Analysis& a, Failure& failure) {
  char* underscores = arena.make_array<char>(a.depth);
  for (size_t i = 0; i < a.depth; ++i) underscores[i] = '_';
  Str n_underscores(underscores, a.depth);
  return make_lt(arena, arena.concat({"'", n_underscores, "plome"}), &a.lt, failure) &&
         make_lt(arena, arena.concat({"'_", n_underscores, "plome"}), &a.lt2, failure);
}

bool has_variant_named_output(const Analysis& a) {
  for (const VariantView& variant : a.structure.variants)
    if (variant.prefix && unraw(variant.name->text) == "Output") return true;
  return false;
}

Str closure_type_name(Arena& arena, const Analysis& a) {
  Str name = "F";
  while (a.type_params.count(name) || a.const_params.count(name)) name = arena.concat({"_", name});
  return name;
}

// `#[plome(prove_covariance_manually)]` with any delimiter; every other shape counts for
// nothing and says nothing.
bool asks_for_manual_proof(const Node& item) {
  for (const Node& attr : children_of(item, NodeKind::Attr)) {
    if (!attr_path_is_word(attr, "plome")) continue;
    const Token* arg = attr_args_as_ident(attr);
    if (arg && arg->text == kManualProof) return true;
  }
  return false;
}

// The `packed` of the item's `#[repr(..)]`, or nullptr.
const Token* packed_repr(const Node& item) {
  for (const Node& attr : children_of(item, NodeKind::Attr))
    if (const Token* packed = repr_packed(attr)) return packed;
  return nullptr;
}

[[nodiscard]] bool choose_form(Arena& arena, const Node& item, const Node* generics, Analysis& a,
                               Failure& failure) {
  size_t lts = lifetime_params(arena, generics).size();
  if (lts == 0) {
    a.form = Form::LifetimeFree;
  } else if (lts > 1) {
    return failure.reject(Error::at(arena, generics_span(generics), kMultipleLifetimes));
  } else if (!asks_for_manual_proof(item)) {
    a.form = Form::Automatic;
  } else if (const Token* packed = packed_repr(item)) {
    return failure.reject(Error::at(arena, packed->span, kPackedManual));
  } else {
    a.form = Form::Manual;
  }
  return true;
}

// One field's demand, in its facts.
[[nodiscard]] bool decide_demand(Arena& arena, const Analysis& a, Binding& binding, Failure& failure) {
  const Node& ty = field_type(*binding.field);
  FieldFacts& facts = binding.facts;
  FieldParamUsage usage = facts.usage;
  facts.check_span = field_check_span(binding);
  facts.static_type = replace_lifetime(arena, a.lt_name, ty, static_lt());
  if (usage.uses_lt) {
    facts.demand = DemandKind::Plomeable;
    facts.lt_type = replace_lifetime(arena, a.lt_name, ty, a.lt);
  }
  if (!usage.uses_type_params) return true;
  if (const Token* itself = find_item_itself(ty, unraw(a.name->text)))
    return failure.reject(Error::at(arena, itself->span, kItemItself));
  // The where-clause demand with the projections the bounds fix written out; the checks in the
  // body keep the field as written.
  const Node& written_out = *write_out_projections(arena, ty, a.fixed_projections);
  bool same = &written_out == &ty;
  const Node* static_type = same ? facts.static_type : replace_lifetime(arena, a.lt_name, written_out, static_lt());
  facts.predicate = usage.uses_lt
                        ? plomeable_with_output(arena, *static_type, a.lt,
                                                same ? *facts.lt_type
                                                     : *replace_lifetime(arena, a.lt_name, written_out, a.lt))
                        : outlives_static(arena, *static_type);
  return true;
}

// The manual form's demands, each in its field's facts.
[[nodiscard]] bool decide_field_demands(Arena& arena, Analysis& a, Failure& failure) {
  for (VariantView& variant : a.structure.variants)
    for (Binding& binding : variant.bindings)
      if (!decide_demand(arena, a, binding, failure)) return false;
  return true;
}

}  // namespace

bool analyze(Arena& arena, const Node& item, Analysis* analysis, Failure& failure) {
  Analysis& a = *analysis;
  const Node* generics = item_generics(item);
  const Node* where_clause = item_where_clause(item);
  a.name = item_name(item);
  collect_impl_params(arena, generics, a);
  if (!collect_type_param_names(a, failure)) return false;
  collect_where_predicates(where_clause, a);
  make_static_bounds(arena, a);
  a.lt_name = item_lt_name(arena, generics);
  for (const Token* name : a.type_param_names) a.type_params.insert(unraw(name->text));
  a.depth = declarations_depth(generics, where_clause);
  if (!build_view(arena, item, a, failure)) return false;
  check_fields(a);
  if (!make_fresh_lts(arena, a, failure)) return false;
  bool has_lt = !lifetime_params(arena, generics).empty();
  if (has_lt && !restate_lifetime_bounds(arena, generics, where_clause, a, failure)) return false;
  a.closure_type = closure_type_name(arena, a);
  a.output_is_ambiguous = has_variant_named_output(a);
  if (!choose_form(arena, item, generics, a, failure)) return false;
  switch (a.form) {
    case Form::LifetimeFree: return true;
    case Form::Manual:
      a.fixed_projections = fixed_projections(arena, generics, where_clause, a.type_params, unraw(a.name->text));
      return decide_field_demands(arena, a, failure);
    case Form::Automatic:
      a.located_checks = decide_located_checks(arena, a.lt_name, a.lt, a.structure);
      return true;
  }
  return true;
}

}  // namespace plome
