// The lifetime-free form: an item without a lifetime parameter is its own `Output`, and every
// method hands its argument back unchanged.
#include "forms.h"
#include "skeleton.h"

namespace plome {

void emit_lifetime_free(const Analysis& analysis, TokenBuilder& out) {
  // unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<{TYPE_PARAM_NAMES}>
  // where {STATIC_BOUNDS} {WHERE_PREDICATES} Self: Sized {
  emit_impl_header(analysis, out);
  emit_item_type(analysis, out);
  emit_where_head(analysis, out);
  out.ident("Self");
  out.punct(":");
  out.ident("Sized");
  out.open(Delimiter::Brace);

  // type Output = Self;
  out.ident("type");
  out.ident("Output");
  out.punct("=");
  out.ident("Self");
  out.punct(";");

  // #[inline] fn transform(&self) -> &Self::Output { self }
  emit_inline(out);
  out.ident("fn");
  out.ident("transform");
  out.open(Delimiter::Paren);
  out.punct("&");
  out.ident("self");
  out.close();
  out.punct("->");
  out.punct("&");
  emit_self_output(out);
  out.open(Delimiter::Brace);
  out.ident("self");
  out.close();

  // #[inline] fn transform_owned(self) -> Self::Output { self }
  emit_transform_owned_signature(out);
  out.open(Delimiter::Brace);
  out.ident("self");
  out.close();

  // #[inline] unsafe fn make(this: Self::Output) -> Self { this }
  emit_inline(out);
  out.ident("unsafe");
  out.ident("fn");
  out.ident("make");
  out.open(Delimiter::Paren);
  out.ident("this");
  out.punct(":");
  emit_self_output(out);
  out.close();
  out.punct("->");
  out.ident("Self");
  out.open(Delimiter::Brace);
  out.ident("this");
  out.close();

  // #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
  // where F: 'static + for<{LT2}> FnOnce(&{LT2} mut Self::Output) { f(self) }
  emit_transform_mut_signature(analysis, out);
  out.open(Delimiter::Brace);
  out.ident("f");
  out.open(Delimiter::Paren);
  out.ident("self");
  out.close();
  out.close();

  // }
  out.close();
}

}  // namespace plome
