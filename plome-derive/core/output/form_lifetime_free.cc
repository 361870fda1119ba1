// The lifetime-free form: an item without a lifetime parameter is its own `Output`, and every
// method hands its argument back unchanged.
//
//   unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<{TYPE_PARAM_NAMES}>
//   where {STATIC_BOUNDS} {WHERE_PREDICATES} Self: ::core::marker::Sized {
//     type Output = Self;
//     #[inline] fn transform(&self) -> &Self::Output { self }
//     #[inline] fn transform_owned(self) -> Self::Output { self }
//     #[inline] unsafe fn make(this: Self::Output) -> Self { this }
//     #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
//     where F: 'static + for<{LT2}> ::core::ops::FnOnce(&{LT2} mut Self::Output) { f(self) }
//   }
#include "forms.h"
#include "skeleton.h"

namespace plome {

void emit_lifetime_free(const Analysis& analysis, TokenBuilder& out) {
  emit_impl_header(analysis, out);
  emit_item_type(analysis, out);
  emit_where_head(analysis, out);
  out.write("Self :");
  emit_core_root(out);
  out.write(":: marker :: Sized { type Output = Self ; #[inline] fn transform(&self) -> &");
  emit_self_output(analysis, out);
  out.write("{ self }");
  emit_transform_owned_signature(analysis, out);
  out.write("{ self } #[inline] unsafe fn make(this :");
  emit_self_output(analysis, out);
  out.write(") -> Self { this }");
  emit_transform_mut_signature(analysis, out);
  out.write("{ f(self) } }");
}

}  // namespace plome
