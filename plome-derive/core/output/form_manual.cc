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
// code also checks, for each field of a `&mut Self::Output`, that a function returning the
// written type can stand for one returning the real field: with {LT}, where the field names the
// lifetime, that holds only when the type the field's impl produces is a subtype of the real
// field. As written, where it does not: together with the `'static` demand, which reads the real
// field as a subtype of the written type, that makes the two one type, the same at every
// lifetime. No value of a field's type is ever made, so a field of an uninhabited type leaves
// no code after it unreachable, and every check is borrow-checked. The checks of a variant share
// one arm: a match per field would make the compiler's work grow with the square of the fields.
//
//   unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
//   where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS} {FIELD_PREDICATES} {
//     type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
//     #[inline] fn transform(&{LT} self) -> &{LT} Self::Output {
//       if false {
//         #[allow(dead_code)]
//         fn __plome_derive_require_plomeable<{LT}: {LT}, T: plome::Plomeable<{LT}, Output = O>, O,>(
//           _: *const &{LT} T) {}
//         match self { {SELF_ARMS} }
//         fn __plome_derive_any<X>() -> X { loop {} }
//         #[allow(dead_code)] fn __plome_derive_require_static<{LT}: {LT}, T: 'static,>(_: *const &{LT} T) {}
//         match __plome_derive_any::<&{LT} Self::Output>() { {OUTPUT_ARMS} }
//         #[allow(dead_code)] fn __plome_derive_place<X>(_: &mut X, _: fn() -> X) {}
//         match __plome_derive_any::<&mut Self::Output>() { {PLACE_ARMS} }
//       }
//       unsafe { ::core::mem::transmute::<&{LT} Self, &{LT} Self::Output>(self) }
//     }
//     #[inline] fn transform_owned(self) -> Self::Output {
//       unsafe { ::core::mem::transmute::<Self, Self::Output>(self) }
//     }
//     #[inline] unsafe fn make(from: Self::Output) -> Self {
//       unsafe { ::core::mem::transmute::<Self::Output, Self>(from) }
//     }
//     #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
//     where F: 'static + for<{LT2}> ::core::ops::FnOnce(&{LT2} mut Self::Output)
//     { f(unsafe { &mut *(self as *mut Self as *mut Self::Output) }) }
//   }
//
// Each match has one arm per variant, `{PAT} => { .. }`, that holds a statement per binding:
//   {SELF_ARMS}, for a Plomeable demand:
//     __plome_derive_require_plomeable::<{LT}, {FIELD_TYPE_STATIC}, {FIELD_TYPE_LT}>(&raw const {BINDING});
//   {OUTPUT_ARMS}, for a `'static` demand:
//     __plome_derive_require_static::<{LT}, {FIELD_TYPE_STATIC}>(&raw const {BINDING});
//   {PLACE_ARMS}, for every binding: __plome_derive_place({BINDING}, __plome_derive_any::<{place type}>);
// {FIELD_PREDICATES} are the demands of the fields that name type parameters, each followed by `,`.
//
// The templates below space punctuation apart where the tokens are apart (`:: <`, `> ,`).
#include "forms.h"
#include "pattern.h"
#include "skeleton.h"
#include "vec.h"

namespace plome {

namespace {

// Writes the checks of one binding into its variant's arm of one match.
using CheckWriter = void (*)(const Analysis& analysis, const Binding& binding, TokenBuilder& out);

// `{PAT} => { {checks} }` for each variant, the checks from `write_checks`.
void emit_arms(const Analysis& analysis, CheckWriter write_checks, TokenBuilder& out) {
  for (const VariantView& variant : analysis.structure.variants) {
    append_pattern(variant, out);
    out.write("=> {");
    for (const Binding& binding : variant.bindings) write_checks(analysis, binding, out);
    out.write("}");
  }
}

// Each check below is located at the field's type, its arguments too, so that the compiler
// reports the call there.

// The statement of a Plomeable demand, for the self arm.
void emit_plomeable_check(const Analysis& analysis, const Binding& binding, TokenBuilder& out) {
  const FieldFacts& facts = binding.facts;
  if (facts.demand != DemandKind::Plomeable) return;
  out.write("__plome_derive_require_plomeable:: <$0, $1, $2>(&raw const $3)",
            {analysis.lt, *facts.static_type, *facts.lt_type, binding.name}, facts.check_span);
  out.write(";");
}

// The statement of a `'static` demand, for the output arm.
void emit_static_check(const Analysis& analysis, const Binding& binding, TokenBuilder& out) {
  const FieldFacts& facts = binding.facts;
  if (facts.demand != DemandKind::Static) return;
  out.write("__plome_derive_require_static:: <$0, $1>(&raw const $2)",
            {analysis.lt, *facts.static_type, binding.name}, facts.check_span);
  out.write(";");
}

// The place check of every binding, for the place arm. The binding refers by `&mut` to the real
// field of `Output`, which fixes the helper's type to that field's exactly; the function item
// then coerces to a function returning it exactly when the place type is a subtype of the
// field's type.
void emit_place_check(const Analysis&, const Binding& binding, TokenBuilder& out) {
  const FieldFacts& facts = binding.facts;
  out.write("__plome_derive_place($0, __plome_derive_any:: <$1>)", {binding.name, *facts.place_type()},
            facts.check_span);
  out.write(";");
}

// The body of `transform`: the never-run checks, then the transmutation.
void emit_manual_transform(const Analysis& analysis, const RepeatedTrees& trees, TokenBuilder& out) {
  out.write(
      "{ if false {"
      // The requirements' parameter is `_`, so that no constant of the user's can stand where
      // its name would be.
      " #[allow(dead_code)]"
      " fn __plome_derive_require_plomeable<$0: $0, T: plome::Plomeable<$0, Output = O> , O, >(_: *const &$0 T) {}"
      " match self {",
      {analysis.lt});
  emit_arms(analysis, emit_plomeable_check, out);
  out.write(
      "}"
      // A value of any type, for code that never runs. A `loop {}` written in `transform` itself
      // would make the code after it dead, and the borrow checker does not look at dead code. It
      // is called only for references, which are inhabited; for a field's type it is passed as a
      // function, never called.
      " fn __plome_derive_any<X>() -> X { loop {} }"
      " #[allow(dead_code)] fn __plome_derive_require_static<$0: $0, T: 'static, >(_: *const &$0 T) {}"
      " match __plome_derive_any:: < &$0 $1>() {",
      {analysis.lt, trees.self_output});
  emit_arms(analysis, emit_static_check, out);
  out.write(
      "} #[allow(dead_code)] fn __plome_derive_place<X>(_: &mut X, _: fn() -> X) {}"
      " match __plome_derive_any:: < &mut $0>() {",
      {trees.self_output});
  emit_arms(analysis, emit_place_check, out);
  out.write("} } unsafe { $0::mem::transmute:: < &$1 Self, &$1 $2>(self) } }",
            {trees.core, analysis.lt, trees.self_output});
}

void emit_manual_body(const Analysis& analysis, const RepeatedTrees& trees, TokenBuilder& out) {
  emit_output_type_and_transform_signature(analysis, trees, out);
  emit_manual_transform(analysis, trees, out);

  emit_transform_owned_signature(trees, out);
  out.write("{ unsafe { $0::mem::transmute:: <Self, $1>(self) } }", {trees.core, trees.self_output});

  emit_make_signature_from(trees, out);
  out.write("{ unsafe {");
  emit_transmute_from_output(trees, out);
  out.write("} }");

  emit_transform_mut_signature(analysis, trees, out);
  emit_transform_mut_cast_body(trees, out);
}

}  // namespace

void emit_manual(const Analysis& analysis, TokenBuilder& out) {
  RepeatedTrees trees(analysis, out.arena());
  emit_lifetime_impl_head(analysis, out);
  for (const VariantView& variant : analysis.structure.variants) {
    for (const Binding& binding : variant.bindings) {
      if (binding.facts.predicate) out.write("$0,", {*binding.facts.predicate});
    }
  }
  out.write("{");
  emit_manual_body(analysis, trees, out);
  out.write("}");
}

}  // namespace plome
