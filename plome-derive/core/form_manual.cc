// The manually proven covariance form. The conversions are transmutations, so the compiler never
// looks at the item as a whole; instead every field gets a demand of its own. Code in
// `transform` that never runs asks of a field that names the item's lifetime that its type with
// `'static` implement the trait with its type with {LT} as `Output`, and of any other field that
// it be `'static`. A field that names type parameters asks the same in the impl's where clause,
// where the compiler checks it for the type parameters that each use of the impl supplies.
//
// Those demands are about the field types as written, read inside the impl. A name that means
// something else there than in the item (`Self`, which is the item at `'static` inside the impl,
// also through an alias or a macro; a module-level const beside a dropped const parameter)
// would let them prove a type that is not the real field's. So the same never-run code also
// writes a value of the written type with {LT} into each such field of a `&mut Self::Output`:
// that compiles only when the type the field's impl produces is a subtype of the real field.
#include <string_view>
#include <vector>

#include "forms.h"
#include "pattern.h"
#include "skeleton.h"

namespace plome {

namespace {

// The check statements of one variant, split by the arm that holds them.
struct VariantChecks {
  explicit VariantChecks(Arena& arena) : plomeable(arena), statics(arena), places(arena) {}
  TokenBuilder plomeable;  // {PLOMEABLE_CHECKS}, for the self arm
  TokenBuilder statics;    // {STATIC_CHECKS}, for the output arm
  TokenBuilder places;     // the place checks, for the place arm
};

// The arms of the three matches, one per variant each.
struct Arms {
  explicit Arms(Arena& arena) : self_arms(arena), output_arms(arena), place_arms(arena) {}
  TokenBuilder self_arms;    // {SELF_ARMS}
  TokenBuilder output_arms;  // {OUTPUT_ARMS}
  TokenBuilder place_arms;   // one arm per variant over a `&mut Self::Output`
};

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

void emit_plomeable_check(const Analysis& analysis, const FieldDemand& demand, TokenBuilder& out) {
  // __plome_derive_require_plomeable::<{LT}, {FIELD_TYPE_STATIC}, {FIELD_TYPE_LT}>(&raw const {BINDING});
  out.ident("__plome_derive_require_plomeable");
  out.punct("::");
  out.punct("<");
  out.lifetime(analysis.lt.text, analysis.lt.span);
  out.punct(",");
  out.append(*demand.static_type);
  out.punct(",");
  out.append(*demand.lt_type);
  out.punct(">");
  emit_raw_borrow_argument(*demand.binding, out);
}

// The binding refers by `&mut` to the real field of `Output`, so the assignment type-checks
// exactly when {FIELD_TYPE_LT} is a subtype of that field's type.
void emit_place_check(const FieldDemand& demand, TokenBuilder& out) {
  // *{BINDING} = __plome_derive_any::<{FIELD_TYPE_LT}>();
  out.punct("*");
  out.ident(demand.binding->name, demand.binding->span);
  out.punct("=");
  out.ident("__plome_derive_any");
  out.punct("::");
  out.punct("<");
  out.append(*demand.lt_type);
  out.punct(">");
  out.open(Delimiter::Paren);
  out.close();
  out.punct(";");
}

void emit_static_check(const Analysis& analysis, const FieldDemand& demand, TokenBuilder& out) {
  // __plome_derive_require_static::<{LT}, {FIELD_TYPE_STATIC}>(&raw const {BINDING});
  out.ident("__plome_derive_require_static");
  out.punct("::");
  out.punct("<");
  out.lifetime(analysis.lt.text, analysis.lt.span);
  out.punct(",");
  out.append(*demand.static_type);
  out.punct(">");
  emit_raw_borrow_argument(*demand.binding, out);
}

void emit_arm(const std::vector<Token>& pattern, const std::vector<Token>& checks, TokenBuilder& out) {
  // {PAT} => { {checks} }
  out.append_trees(pattern);
  out.punct("=>");
  out.open(Delimiter::Brace);
  out.append_trees(checks);
  out.close();
}

void emit_checks(const Analysis& analysis, const FieldDemand& demand, VariantChecks& checks) {
  switch (demand.kind) {
    case DemandKind::Plomeable:
      emit_plomeable_check(analysis, demand, checks.plomeable);
      emit_place_check(demand, checks.places);
      break;
    case DemandKind::Static: emit_static_check(analysis, demand, checks.statics); break;
  }
}

// The arms of one variant; `demand` points at the demand of its first binding, and moves past
// its last.
void emit_variant_arms(const Analysis& analysis, const VariantView& variant, const FieldDemand*& demand, Arms& arms) {
  VariantChecks checks(arms.self_arms.arena());
  for (size_t i = 0; i < variant.bindings.size(); ++i) emit_checks(analysis, *demand++, checks);
  TokenBuilder pattern(arms.self_arms.arena());
  append_pattern(variant, pattern);
  emit_arm(pattern.tokens(), checks.plomeable.tokens(), arms.self_arms);
  emit_arm(pattern.tokens(), checks.statics.tokens(), arms.output_arms);
  emit_arm(pattern.tokens(), checks.places.tokens(), arms.place_arms);
}

void emit_requirement_head(const Analysis& analysis, std::string_view name, TokenBuilder& out) {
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
  out.lifetime(analysis.lt.text, analysis.lt.span);
  out.punct(":");
  out.lifetime(analysis.lt.text, analysis.lt.span);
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
  out.lifetime(analysis.lt.text, analysis.lt.span);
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
  out.lifetime(analysis.lt.text, analysis.lt.span);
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

void emit_transform_body(const Analysis& analysis, const Arms& arms, TokenBuilder& out) {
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
  out.append_trees(arms.self_arms.tokens());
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
  out.append_trees(arms.place_arms.tokens());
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
  out.lifetime(analysis.lt.text, analysis.lt.span);
  out.ident("Self");
  out.punct(",");
  out.punct("&");
  out.lifetime(analysis.lt.text, analysis.lt.span);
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
  out.append_trees(arms.output_arms.tokens());
  out.close();
  out.close();

  //   output
  // }
  out.ident("output");
  out.close();
}

void emit_item(const Analysis& analysis, const Arms& arms, TokenBuilder& out) {
  // unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
  // where {STATIC_BOUNDS} {WHERE_PREDICATES} {FIELD_PREDICATES} {
  emit_lifetime_impl_head(analysis, out);
  for (const FieldDemand& demand : analysis.field_demands) {
    if (!demand.predicate) continue;
    out.append(*demand.predicate);
    out.punct(",");
  }
  out.open(Delimiter::Brace);

  // type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
  emit_output_type_with_lt(analysis, out);

  // #[inline] fn transform(&{LT} self) -> &{LT} Self::Output { ... }
  emit_transform_signature_with_lt(analysis, out);
  emit_transform_body(analysis, arms, out);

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

void emit_manual(const Analysis& analysis, TokenBuilder& out) {
  Arms arms(out.arena());
  const FieldDemand* demand = analysis.field_demands.data();
  for (const VariantView& variant : analysis.structure.variants) emit_variant_arms(analysis, variant, demand, arms);
  emit_item(analysis, arms, out);
}

}  // namespace plome
