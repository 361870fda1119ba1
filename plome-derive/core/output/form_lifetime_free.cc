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

namespace {

void emit_lifetime_free_body(const Analysis& analysis, TokenBuilder& out) {
  out.ident("type");
  out.ident("Output");
  out.punct("=");
  out.ident("Self");
  out.punct(";");

  emit_inline(out);
  out.ident("fn");
  out.ident("transform");
  out.group(Delimiter::Paren, [&] {
    out.punct("&");
    out.ident("self");
  });
  out.punct("->");
  out.punct("&");
  emit_self_output(analysis, out);
  out.group(Delimiter::Brace, [&] { out.ident("self"); });

  emit_transform_owned_signature(analysis, out);
  out.group(Delimiter::Brace, [&] { out.ident("self"); });

  emit_inline(out);
  out.ident("unsafe");
  out.ident("fn");
  out.ident("make");
  out.group(Delimiter::Paren, [&] {
    out.ident("this");
    out.punct(":");
    emit_self_output(analysis, out);
  });
  out.punct("->");
  out.ident("Self");
  out.group(Delimiter::Brace, [&] { out.ident("this"); });

  emit_transform_mut_signature(analysis, out);
  out.group(Delimiter::Brace, [&] {
    out.ident("f");
    out.group(Delimiter::Paren, [&] { out.ident("self"); });
  });
}

}  // namespace

void emit_lifetime_free(const Analysis& analysis, TokenBuilder& out) {
  emit_impl_header(analysis, out);
  emit_item_type(analysis, out);
  emit_where_head(analysis, out);
  out.ident("Self");
  out.punct(":");
  emit_core_root(out);
  out.punct("::");
  out.ident("marker");
  out.punct("::");
  out.ident("Sized");
  out.group(Delimiter::Brace, [&] { emit_lifetime_free_body(analysis, out); });
}

}  // namespace plome
