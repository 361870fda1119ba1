// The analysis in its fixed order: every product is made for every item, and only then is the
// form chosen.
#include "analysis.h"

#include "lifetime_bounds.h"
#include "parser.h"
#include "syntax_view.h"
#include "token_builder.h"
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

size_t max_depth(size_t a, size_t b) { return a < b ? b : a; }

// Step 1: the type and const parameters without their defaults, in declaration order; lifetime
// parameters are left out of the impl's parameter list.
void collect_impl_params(Arena& arena, const Node* generics, Analysis& a) {
  if (!generics) return;
  for (const Node& param : child_nodes(*generics)) {
    if (param.is(NodeKind::TypeParam)) a.impl_params.push_back(type_param_without_default(arena, param));
    if (param.is(NodeKind::ConstParam)) a.impl_params.push_back(const_param_without_default(arena, param));
  }
}

// Step 2: every parameter is an argument of the self and output types; the type parameters
// are also held to `'static`. Step 1 makes nothing else, so the panic guards a broken invariant.
bool collect_type_param_names(Analysis& a, Str* panic) {
  for (const Node* param : a.impl_params) {
    if (!param->is(NodeKind::TypeParam) && !param->is(NodeKind::ConstParam)) {
      *panic = "internal error: entered unreachable code";
      return false;
    }
    a.param_args.push_back(generic_param_name(*param));
    if (param->is(NodeKind::TypeParam)) a.type_param_names.push_back(generic_param_name(*param));
    if (param->is(NodeKind::ConstParam)) a.const_params.insert(unraw(generic_param_name(*param)->text));
  }
  return true;
}

// Step 3: the type predicates, borrowed; lifetime predicates are dropped.
void collect_where_predicates(const Node* where_clause, Analysis& a) {
  if (!where_clause) return;
  for (const Node& predicate : children_of(*where_clause, NodeKind::TypePredicate))
    a.where_predicates.push_back(&predicate);
}

// `P: 'static`, parsed like any predicate. P is the input's own token, keeping its span; the
// builder's tokens live in the arena, as long as the nodes that point at them.
const Node* static_bound(Arena& arena, const Token& param_name, Str* panic) {
  TokenBuilder b(arena);
  b.token(param_name);
  b.punct(":");
  b.lifetime("'static");
  Error error(arena);
  const Node* predicate = parse_where_predicate_tokens(arena, Cursor::over(b.tokens()), &error);
  if (!predicate)
    *panic = arena.concat(
        {"internal error: the bound `", param_name.text, ": 'static` did not parse: ", error.messages[0].text});
  return predicate;
}

// Step 4.
bool make_static_bounds(Arena& arena, Analysis& a, Str* panic) {
  for (const Token* name : a.type_param_names) {
    const Node* predicate = static_bound(arena, *name, panic);
    if (!predicate) return false;
    a.static_bounds.push_back(predicate);
  }
  return true;
}

// Step 5: the first lifetime parameter's name, or the name no written lifetime bears.
Str item_lt_name(Arena& arena, const Node* generics) {
  Vec<const Node*> lts = lifetime_params(arena, generics);
  return lts.empty() ? ignored_lifetime_ident() : lifetime_name(lifetime_param_lifetime(*lts[0]));
}

// The impl is for the item at `'static` and its `Output` for the item at {LT}: bounds that name
// the item's lifetime are restated for both. Items without a lifetime parameter have none.
bool restate_lifetime_bounds(Arena& arena, const Node* generics, const Node* where_clause, Analysis& a,
                             Str* panic) {
  BoundsAtBothLifetimes restated(arena);
  if (!restate_bounds(arena, a.lt_name, a.lt, a.lt2, generics, where_clause, a.impl_params, a.where_predicates,
                      &restated, panic))
    return false;
  a.impl_params = move(restated.impl_params);
  a.where_predicates = move(restated.where_predicates);
  a.lt_bounds = move(restated.tail);
  return true;
}

// Step 7: every generic parameter of every kind, then the where clause.
size_t declarations_depth(const Node* generics, const Node* where_clause) {
  size_t n = 0;
  if (generics)
    for (const Node& param : child_nodes(*generics)) n = max_depth(n, check_parameter_for_bound_lts(param));
  if (where_clause) n = max_depth(n, check_where_clause_for_bound_lts(*where_clause));
  return n;
}

// Step 8: a union stops the invocation here, before the lifetimes are counted.
bool build_view(Arena& arena, const Node& item, Analysis& a, Str* panic) {
  Str error;
  Opt<StructureView> view = build_structure(arena, item, &error);
  if (!view) {
    *panic = arena.concat({"the structure walker could not build its view of the item: Error(\"", error, "\")"});
    return false;
  }
  a.structure = move(*view);
  bind_all(a.structure, BindingStyle::ByValue);
  return true;
}

// Step 9: one usage record per binding, in view order; the field types add to the depth.
void check_fields(Analysis& a) {
  for (const VariantView& variant : a.structure.variants) {
    for (const Binding& binding : variant.bindings) {
      CheckResult result = check_type_for_parameters(a.lt_name, a.type_params, field_type(*binding.field));
      a.depth = max_depth(a.depth, result.bound_lt_depth);
      a.field_usage.push_back(field_param_usage(result));
    }
  }
}

bool make_lt(Arena& arena, Str text, LifetimeText* lt, Str* panic) {
  if (!is_lifetime_text(text)) {
    *panic = arena.concat({"\"", text, "\" is not a valid lifetime"});
    return false;
  }
  *lt = custom_lt(arena, text);
  return true;
}

// Step 10: {LT} has n underscores, {LT2} one more, so neither is declared by any binder.
bool make_fresh_lts(Arena& arena, Analysis& a, Str* panic) {
  char* underscores = arena.make_array<char>(a.depth);
  for (size_t i = 0; i < a.depth; ++i) underscores[i] = '_';
  Str n_underscores(underscores, a.depth);
  return make_lt(arena, arena.concat({"'", n_underscores, "plome"}), &a.lt, panic) &&
         make_lt(arena, arena.concat({"'_", n_underscores, "plome"}), &a.lt2, panic);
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

void reject(Analysis& a, Str message, Span span) {
  a.form = Form::Rejected;
  a.rejection = message;
  a.rejection_span = span;
}

void choose_form(Arena& arena, const Node& item, const Node* generics, Analysis& a) {
  size_t lts = lifetime_params(arena, generics).size();
  if (lts == 0) {
    a.form = Form::LifetimeFree;
  } else if (lts > 1) {
    reject(a, kMultipleLifetimes, generics_span(generics));
  } else if (!asks_for_manual_proof(item)) {
    a.form = Form::Automatic;
  } else if (const Token* packed = packed_repr(item)) {
    reject(a, kPackedManual, packed->span);
  } else {
    a.form = Form::Manual;
  }
}

}  // namespace

bool analyze(Arena& arena, const Node& item, Analysis* analysis, Str* panic) {
  Analysis& a = *analysis;
  const Node* generics = item_generics(item);
  const Node* where_clause = item_where_clause(item);
  a.name = item_name(item);
  collect_impl_params(arena, generics, a);
  if (!collect_type_param_names(a, panic)) return false;
  collect_where_predicates(where_clause, a);
  if (!make_static_bounds(arena, a, panic)) return false;
  a.lt_name = item_lt_name(arena, generics);
  for (const Token* name : a.type_param_names) a.type_params.insert(unraw(name->text));
  a.depth = declarations_depth(generics, where_clause);
  if (!build_view(arena, item, a, panic)) return false;
  check_fields(a);
  if (!make_fresh_lts(arena, a, panic)) return false;
  bool has_lt = !lifetime_params(arena, generics).empty();
  if (has_lt && !restate_lifetime_bounds(arena, generics, where_clause, a, panic)) return false;
  choose_form(arena, item, generics, a);
  return true;
}

}  // namespace plome
