// The automatic covariance form: `transform` and `transform_owned` are plain subtyping from the
// item with `'static` to the item with {LT}, which the compiler accepts only for a type that is
// covariant in its lifetime; `make` and `transform_mut` go the other way without its help.
//
// Their errors point at the derive and name no field, so an inherent impl ahead of them holds a
// function per field that could keep the item from being covariant (the analysis chooses them,
// field_checks.cc), whose only job is to fail at that field: the
// compiler reports one lifetime error per function body, in the order the bodies come, so the
// field's error comes first and carries the compiler's note on the invariant type. They take the
// field by reference, which admits no unsizing coercion, and the field they return carries the
// field type's location. They sit in an impl of the item, where `Self` and the item's parameters
// and bounds mean what they mean in `unsafe impl`; `transform` names them, so that none is dead.
//
//   impl<{LT}, {TYPE_PARAMS}> {NAME}<'static, {TYPE_PARAM_NAMES}>
//   where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS} {
//     fn __plome_derive_check_0(__plome_derive_field: &{LT} {FIELD_TYPE_STATIC}) -> &{LT} {FIELD_TYPE_LT}
//     { __plome_derive_field }
//   }
//   unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
//   where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS} {
//     type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
//     #[inline] fn transform(&{LT} self) -> &{LT} Self::Output {
//       if false {
//         let _: *const &{LT} Self::Output = &raw const self;
//         let _ = Self::__plome_derive_check_0;
//       }
//       self
//     }
//     #[inline] fn transform_owned(self) -> Self::Output { self }
//     #[inline] unsafe fn make(from: Self::Output) -> Self {
//       ::core::mem::transmute::<Self::Output, Self>(from)
//     }
//     #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
//     where F: 'static + for<{LT2}> ::core::ops::FnOnce(&{LT2} mut Self::Output)
//     { f(unsafe { &mut *(self as *mut Self as *mut Self::Output) }) }
//   }
#include "forms.h"
#include "skeleton.h"

namespace plome {

namespace {

// The inherent impl of the located checks, in one walk over the fields: each check's function
// goes to `out`, and the statement that names it in `transform` to `check_uses`, so that the
// check is not dead.
void emit_field_checks(const Analysis& analysis, TokenBuilder& out, TokenBuilder& check_uses) {
  if (analysis.located_checks == 0) return;
  emit_inherent_impl_head(analysis, out);
  out.write("{");
  for (const VariantView& variant : analysis.structure.variants) {
    for (const Binding& binding : variant.bindings) {
      const FieldFacts& field = binding.facts;
      if (field.check_name.empty()) continue;
      // `fn {name}(__plome_derive_field: &{LT} {FIELD_TYPE_STATIC}) -> &{LT} {FIELD_TYPE_LT}
      //  { __plome_derive_field }`, the returned parameter located at the field's type. The
      // parameter bears a name of the derive's own: a pattern that names a constant or a unit
      // struct of the user's would match it instead of binding.
      out.write("fn $0(__plome_derive_field: &$1 $2) -> &$1 $3 { $4 }",
                {field.check_name, analysis.lt, *field.static_type, *field.lt_type,
                 {"__plome_derive_field", field.check_span}});
      check_uses.write("let _ = Self::$0;", {field.check_name});
    }
  }
  out.write("}");
}

}  // namespace

void emit_automatic(const Analysis& analysis, TokenBuilder& out) {
  RepeatedTrees trees(analysis, out.arena());
  TokenBuilder check_uses(out.arena());
  emit_field_checks(analysis, out, check_uses);
  emit_lifetime_impl_head(analysis, out);
  out.write("{");
  emit_output_type_and_transform_signature(analysis, trees, out);
  // The body of `transform`, whose never-run block names the located checks.
  out.write("{ if false { let _: *const &$0 $1 = &raw const self; $2 } self }",
            {analysis.lt, trees.self_output, check_uses.tokens()});
  emit_transform_owned_signature(trees, out);
  out.write("{ self }");
  emit_make_signature_from(trees, out);
  out.write("{");
  emit_transmute_from_output(trees, out);
  out.write("}");
  emit_transform_mut_signature(analysis, trees, out);
  emit_transform_mut_cast_body(trees, out);
  out.write("}");
}

}  // namespace plome
