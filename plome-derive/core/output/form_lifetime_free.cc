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
  RepeatedTrees trees(analysis, out.arena());
  emit_lifetime_free_impl_head(analysis, out);
  out.write("Self: $0::marker::Sized { type Output = Self; #[inline] fn transform(&self) -> &$1 { self }",
            {trees.core, trees.self_output});
  emit_transform_owned_signature(trees, out);
  out.write("{ self } #[inline] unsafe fn make(this: $0) -> Self { this }", {trees.self_output});
  emit_transform_mut_signature(analysis, trees, out);
  out.write("{ f(self) } }");
}

}  // namespace plome
