// The manually proven covariance form. The conversions are transmutations, so the compiler never
// looks at the item as a whole; instead every field gets a demand of its own. Code in
// `transform` that never runs asks of a field that names the item's lifetime that its type with
// `'static` implement the trait with its type with {LT} as `Output`, and of any other field that
// it be `'static`. A field that names type parameters asks the same in the impl's where clause,
// where the compiler checks it for the type parameters that each use of the impl supplies.
//
// Those demands are about the field types as written, read inside the impl. A name that means
// something else there than in the item (`Self`, which is the item at `'static` inside the impl,
// also through an alias, a projection or a macro; a module-level const beside a dropped const
// parameter) would let them prove a type that is not the real field's. So the same never-run
// code also writes a value of the written type into each field of a `&mut Self::Output`. With
// {LT}, where the field names the lifetime: that compiles only when the type the field's impl
// produces is a subtype of the real field. As written, where it does not: together with the
// `'static` demand, which reads the real field as a subtype of the written type, that makes the
// two one type, the same at every lifetime.
#include "forms.h"
#include "parser.h"
#include "skeleton.h"
#include "str.h"
#include "vec.h"

namespace plome {

namespace {

constexpr const char* kFieldsChanged =
    "internal error: the fields of the unchanged structure view should have remained the same";

// A binding's field type with the item's lifetime replaced: by `'static` always, by {LT} only
// when the field names that lifetime.
struct FieldTypes {
  const Node* static_ty = nullptr;  // {FIELD_TYPE_STATIC}
  const Node* lt_ty = nullptr;      // {FIELD_TYPE_LT}, or nullptr
};

// The check statements of one variant, split by the arm that holds them.
struct VariantChecks {
  explicit VariantChecks(Arena& arena) : plomeable(arena), statics(arena), places(arena) {}
  TokenBuilder plomeable;  // {PLOMEABLE_CHECKS}, for the self arm
  TokenBuilder statics;    // {STATIC_CHECKS}, for the output arm
  TokenBuilder places;     // the place checks, for the place arm
};

// What the per-field pass makes before anything of the impl is written.
struct FieldDemands {
  explicit FieldDemands(Arena& arena)
      : predicates(arena), self_arms(arena), output_arms(arena), place_arms(arena) {}
  Vec<const Node*> predicates;  // {FIELD_PREDICATES}
  TokenBuilder self_arms;               // {SELF_ARMS}
  TokenBuilder output_arms;             // {OUTPUT_ARMS}
  TokenBuilder place_arms;              // one arm per variant over a `&mut Self::Output`
};

FieldTypes field_types(Arena& arena, const Analysis& analysis, const Node& ty, FieldParamUsage usage) {
  FieldTypes types;
  types.static_ty = replace_lifetime(arena, analysis.lt_name, ty, static_lt());
  if (usage.uses_lt) types.lt_ty = replace_lifetime(arena, analysis.lt_name, ty, analysis.lt);
  return types;
}

// Parses a field predicate's tokens as one where predicate. The parsed predicate points into its
// tokens, which a builder keeps in the arena, so they outlive the writing of the item.
const Node* parse_predicate(Arena& arena, const Vec<Token>& tokens, Str* panic) {
  Error error(arena);
  const Node* predicate = parse_where_predicate_tokens(arena, Cursor::over(tokens), &error);
  if (!predicate) {
    Str what = "internal error: a field predicate does not parse";
    *panic = error.messages.empty() ? what : arena.concat({what, ": ", error.messages.front().text});
  }
  return predicate;
}

const Node* plomeable_predicate(Arena& arena, const Analysis& analysis, FieldTypes types, Str* panic) {
  // {FIELD_TYPE_STATIC}: plome::Plomeable<{LT}, Output = {FIELD_TYPE_LT}>
  TokenBuilder tokens(arena);
  tokens.append(*types.static_ty);
  tokens.punct(":");
  tokens.ident("plome");
  tokens.punct("::");
  tokens.ident("Plomeable");
  tokens.punct("<");
  tokens.lifetime(analysis.lt.text);
  tokens.punct(",");
  tokens.ident("Output");
  tokens.punct("=");
  tokens.append(*types.lt_ty);
  tokens.punct(">");
  return parse_predicate(arena, tokens.tokens(), panic);
}

const Node* static_predicate(Arena& arena, FieldTypes types, Str* panic) {
  // {FIELD_TYPE_STATIC}: 'static
  TokenBuilder tokens(arena);
  tokens.append(*types.static_ty);
  tokens.punct(":");
  tokens.lifetime("'static");
  return parse_predicate(arena, tokens.tokens(), panic);
}

void emit_raw_borrow_argument(const Binding& binding, TokenBuilder& out) {
  // (&raw const {BINDING});
  out.open(Delimiter::Paren);
  out.punct("&");
  out.ident("raw");
  out.ident("const");
  out.ident(binding.name, binding.span);
  out.close();
  out.punct(";");
}

void emit_plomeable_check(const Analysis& analysis, FieldTypes types, const Binding& binding, TokenBuilder& out) {
  // __plome_derive_require_plomeable::<{LT}, {FIELD_TYPE_STATIC}, {FIELD_TYPE_LT}>(&raw const {BINDING});
  out.ident("__plome_derive_require_plomeable");
  out.punct("::");
  out.punct("<");
  out.lifetime(analysis.lt.text);
  out.punct(",");
  out.append(*types.static_ty);
  out.punct(",");
  out.append(*types.lt_ty);
  out.punct(">");
  emit_raw_borrow_argument(binding, out);
}

// The binding refers by `&mut` to the real field of `Output`, so the assignment type-checks
// exactly when `ty` is a subtype of that field's type.
void emit_place_check(const Node& ty, const Binding& binding, TokenBuilder& out) {
  // *{BINDING} = __plome_derive_any::<{ty}>();
  out.punct("*");
  out.ident(binding.name, binding.span);
  out.punct("=");
  out.ident("__plome_derive_any");
  out.punct("::");
  out.punct("<");
  out.append(ty);
  out.punct(">");
  out.open(Delimiter::Paren);
  out.close();
  out.punct(";");
}

void emit_static_check(const Analysis& analysis, FieldTypes types, const Binding& binding, TokenBuilder& out) {
  // __plome_derive_require_static::<{LT}, {FIELD_TYPE_STATIC}>(&raw const {BINDING});
  out.ident("__plome_derive_require_static");
  out.punct("::");
  out.punct("<");
  out.lifetime(analysis.lt.text);
  out.punct(",");
  out.append(*types.static_ty);
  out.punct(">");
  emit_raw_borrow_argument(binding, out);
}

void emit_arm(const Vec<Token>& pattern, const Vec<Token>& checks, TokenBuilder& out) {
  // {PAT} => { {checks} }
  append_tokens(pattern, out);
  out.punct("=>");
  out.open(Delimiter::Brace);
  append_tokens(checks, out);
  out.close();
}

// One field's predicate, if it names type parameters, and its check statement.
bool collect_binding(Arena& arena, const Analysis& analysis, const Binding& binding, FieldParamUsage usage,
                     FieldDemands& demands, VariantChecks& checks, Str* panic) {
  FieldTypes types = field_types(arena, analysis, field_type(*binding.field), usage);
  if (usage.uses_type_params) {
    const Node* predicate =
        usage.uses_lt ? plomeable_predicate(arena, analysis, types, panic) : static_predicate(arena, types, panic);
    if (!predicate) return false;
    demands.predicates.push_back(predicate);
  }
  if (usage.uses_lt) {
    emit_plomeable_check(analysis, types, binding, checks.plomeable);
    emit_place_check(*types.lt_ty, binding, checks.places);
  } else {
    // The other direction of the `'static` demand: a real field that reaches the lifetime
    // through a name the text does not show (`<Self as Tr>::Out`) fails it.
    emit_static_check(analysis, types, binding, checks.statics);
    emit_place_check(*types.static_ty, binding, checks.places);
  }
  return true;
}

// The demands of one variant: its bindings' predicates, then its self arm and its output arm.
// `record` is the position in the field usage list, which holds one record per binding.
bool collect_variant(Arena& arena, const Analysis& analysis, const VariantView& variant, size_t* record,
                     FieldDemands& demands, Str* panic) {
  VariantChecks checks(arena);
  for (const Binding& binding : variant.bindings) {
    if (*record >= analysis.field_usage.size()) {
      *panic = kFieldsChanged;
      return false;
    }
    FieldParamUsage usage = analysis.field_usage[(*record)++];
    if (!collect_binding(arena, analysis, binding, usage, demands, checks, panic)) return false;
  }
  TokenBuilder pattern(arena);
  append_pattern(variant, pattern);
  emit_arm(pattern.tokens(), checks.plomeable.tokens(), demands.self_arms);
  emit_arm(pattern.tokens(), checks.statics.tokens(), demands.output_arms);
  emit_arm(pattern.tokens(), checks.places.tokens(), demands.place_arms);
  return true;
}

void emit_requirement_head(const Analysis& analysis, Str name, TokenBuilder& out) {
  // #[allow(dead_code)] fn {name}<{LT}: {LT}, T:
  out.punct("#");
  out.open(Delimiter::Bracket);
  out.ident("allow");
  out.open(Delimiter::Paren);
  out.ident("dead_code");
  out.close();
  out.close();
  out.ident("fn");
  out.ident(name);
  out.punct("<");
  out.lifetime(analysis.lt.text);
  out.punct(":");
  out.lifetime(analysis.lt.text);
  out.punct(",");
  out.ident("T");
  out.punct(":");
}

void emit_requirement_tail(const Analysis& analysis, TokenBuilder& out) {
  // >(_t: *const &{LT} T) {}
  out.punct(">");
  out.open(Delimiter::Paren);
  out.ident("_t");
  out.punct(":");
  out.punct("*");
  out.ident("const");
  out.punct("&");
  out.lifetime(analysis.lt.text);
  out.ident("T");
  out.close();
  out.open(Delimiter::Brace);
  out.close();
}

void emit_require_plomeable(const Analysis& analysis, TokenBuilder& out) {
  // #[allow(dead_code)] fn __plome_derive_require_plomeable<{LT}: {LT},
  //     T: plome::Plomeable<{LT}, Output = O>, O,>(_t: *const &{LT} T) {}
  emit_requirement_head(analysis, "__plome_derive_require_plomeable", out);
  out.ident("plome");
  out.punct("::");
  out.ident("Plomeable");
  out.punct("<");
  out.lifetime(analysis.lt.text);
  out.punct(",");
  out.ident("Output");
  out.punct("=");
  out.ident("O");
  out.punct(">");
  out.punct(",");
  out.ident("O");
  out.punct(",");
  emit_requirement_tail(analysis, out);
}

void emit_require_static(const Analysis& analysis, TokenBuilder& out) {
  // #[allow(dead_code)] fn __plome_derive_require_static<{LT}: {LT}, T: 'static,>(_t: *const &{LT} T) {}
  emit_requirement_head(analysis, "__plome_derive_require_static", out);
  out.lifetime("'static");
  out.punct(",");
  emit_requirement_tail(analysis, out);
}

// A value of any type, for code that never runs. A `loop {}` written in `transform` itself would
// make the code after it dead, and the borrow checker does not look at dead code.
void emit_any(TokenBuilder& out) {
  // fn __plome_derive_any<X>() -> X { loop {} }
  out.ident("fn");
  out.ident("__plome_derive_any");
  out.punct("<");
  out.ident("X");
  out.punct(">");
  out.open(Delimiter::Paren);
  out.close();
  out.punct("->");
  out.ident("X");
  out.open(Delimiter::Brace);
  out.ident("loop");
  out.open(Delimiter::Brace);
  out.close();
  out.close();
}

void emit_transform_body(const Analysis& analysis, const FieldDemands& demands, TokenBuilder& out) {
  // {
  //   if false {
  //     <require_plomeable> match self { {SELF_ARMS} }
  //     <any> match __plome_derive_any::<&mut Self::Output>() { <place arms> }
  //   }
  out.open(Delimiter::Brace);
  out.ident("if");
  out.ident("false");
  out.open(Delimiter::Brace);
  emit_require_plomeable(analysis, out);
  out.ident("match");
  out.ident("self");
  out.open(Delimiter::Brace);
  append_tokens(demands.self_arms.tokens(), out);
  out.close();
  emit_any(out);
  out.ident("match");
  out.ident("__plome_derive_any");
  out.punct("::");
  out.punct("<");
  out.punct("&");
  out.ident("mut");
  emit_self_output(out);
  out.punct(">");
  out.open(Delimiter::Paren);
  out.close();
  out.open(Delimiter::Brace);
  append_tokens(demands.place_arms.tokens(), out);
  out.close();
  out.close();

  //   let output = unsafe { ::core::mem::transmute::<&{LT} Self, &{LT} Self::Output>(self) };
  out.ident("let");
  out.ident("output");
  out.punct("=");
  out.ident("unsafe");
  out.open(Delimiter::Brace);
  emit_transmute_path(out);
  out.punct("::");
  out.punct("<");
  out.punct("&");
  out.lifetime(analysis.lt.text);
  out.ident("Self");
  out.punct(",");
  out.punct("&");
  out.lifetime(analysis.lt.text);
  emit_self_output(out);
  out.punct(">");
  out.open(Delimiter::Paren);
  out.ident("self");
  out.close();
  out.close();
  out.punct(";");

  //   if false { <require_static> match output { {OUTPUT_ARMS} } }
  out.ident("if");
  out.ident("false");
  out.open(Delimiter::Brace);
  emit_require_static(analysis, out);
  out.ident("match");
  out.ident("output");
  out.open(Delimiter::Brace);
  append_tokens(demands.output_arms.tokens(), out);
  out.close();
  out.close();

  //   output
  // }
  out.ident("output");
  out.close();
}

void emit_item(const Analysis& analysis, const FieldDemands& demands, TokenBuilder& out) {
  // unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
  // where {STATIC_BOUNDS} {WHERE_PREDICATES} {FIELD_PREDICATES} {
  emit_lifetime_impl_head(analysis, out);
  for (const Node* predicate : demands.predicates) {
    out.append(*predicate);
    out.punct(",");
  }
  out.open(Delimiter::Brace);

  // type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
  emit_output_type_with_lt(analysis, out);

  // #[inline] fn transform(&{LT} self) -> &{LT} Self::Output { ... }
  emit_transform_signature_with_lt(analysis, out);
  emit_transform_body(analysis, demands, out);

  // #[inline] fn transform_owned(self) -> Self::Output {
  //   unsafe { ::core::mem::transmute::<Self, Self::Output>(self) }
  // }
  emit_transform_owned_signature(out);
  out.open(Delimiter::Brace);
  out.ident("unsafe");
  out.open(Delimiter::Brace);
  emit_transmute_path(out);
  out.punct("::");
  out.punct("<");
  out.ident("Self");
  out.punct(",");
  emit_self_output(out);
  out.punct(">");
  out.open(Delimiter::Paren);
  out.ident("self");
  out.close();
  out.close();
  out.close();

  // #[inline] unsafe fn make(from: Self::Output) -> Self {
  //   unsafe { ::core::mem::transmute::<Self::Output, Self>(from) }
  // }
  emit_make_signature_from(out);
  out.open(Delimiter::Brace);
  out.ident("unsafe");
  out.open(Delimiter::Brace);
  emit_transmute_from_output(out);
  out.close();
  out.close();

  // #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
  // where F: 'static + for<{LT2}> FnOnce(&{LT2} mut Self::Output)
  // { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
  emit_transform_mut_signature(analysis, out);
  emit_transform_mut_cast_body(out);

  // }
  out.close();
}

}  // namespace

bool emit_manual(Arena& arena, const Analysis& analysis, TokenBuilder& out, Str* panic) {
  FieldDemands demands(arena);
  size_t record = 0;
  for (const VariantView& variant : analysis.structure.variants)
    if (!collect_variant(arena, analysis, variant, &record, demands, panic)) return false;
  emit_item(analysis, demands, out);
  return true;
}

}  // namespace plome
