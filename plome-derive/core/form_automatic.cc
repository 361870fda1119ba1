// The automatic covariance form: `transform` and `transform_owned` are plain subtyping from the
// item with `'static` to the item with {LT}, which the compiler accepts only for a type that is
// covariant in its lifetime; `make` and `transform_mut` go the other way without its help.
#include "forms.h"
#include "skeleton.h"

namespace plome {

void emit_automatic(const Analysis& analysis, TokenBuilder& out) {
  // unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
  // where {STATIC_BOUNDS} {WHERE_PREDICATES} {
  emit_lifetime_impl_head(analysis, out);
  out.open(Delimiter::Brace);

  // type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
  emit_output_type_with_lt(analysis, out);

  // #[inline] fn transform(&{LT} self) -> &{LT} Self::Output {
  //   if false { let _: *const &{LT} Self::Output = &raw const self; }
  //   self
  // }
  emit_transform_signature_with_lt(analysis, out);
  out.open(Delimiter::Brace);
  out.ident("if");
  out.ident("false");
  out.open(Delimiter::Brace);
  out.ident("let");
  out.ident("_");
  out.punct(":");
  out.punct("*");
  out.ident("const");
  out.punct("&");
  out.lifetime(analysis.lt.text);
  emit_self_output(out);
  out.punct("=");
  out.punct("&");
  out.ident("raw");
  out.ident("const");
  out.ident("self");
  out.punct(";");
  out.close();
  out.ident("self");
  out.close();

  // #[inline] fn transform_owned(self) -> Self::Output { self }
  emit_transform_owned_signature(out);
  out.open(Delimiter::Brace);
  out.ident("self");
  out.close();

  // #[inline] unsafe fn make(from: Self::Output) -> Self {
  //   ::core::mem::transmute::<Self::Output, Self>(from)
  // }
  emit_make_signature_from(out);
  out.open(Delimiter::Brace);
  emit_transmute_from_output(out);
  out.close();

  // #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
  // where F: 'static + for<{LT2}> FnOnce(&{LT2} mut Self::Output)
  // { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
  emit_transform_mut_signature(analysis, out);
  emit_transform_mut_cast_body(out);

  // }
  out.close();
}

}  // namespace plome
