#include "pattern.h"

#include "syntax_view.h"

namespace plome {

namespace {

// `ref mut __binding_0`, `__binding_0`, ...
void append_binding(const Binding& binding, TokenBuilder& out) {
  switch (binding.style) {
    case BindingStyle::ByValue: break;
    case BindingStyle::Mut: out.ident("mut"); break;
    case BindingStyle::Ref: out.ident("ref"); break;
    case BindingStyle::RefMut:
      out.ident("ref");
      out.ident("mut");
      break;
  }
  out.ident(binding.name, binding.span);
}

}  // namespace

void append_pattern(const VariantView& variant, TokenBuilder& out) {
  if (variant.prefix) {
    out.token(*variant.prefix);
    out.punct("::");
  }
  out.token(*variant.name);
  if (variant.shape == FieldsShape::Unit) return;
  bool named = variant.shape == FieldsShape::Named;
  out.group(named ? Delimiter::Brace : Delimiter::Paren, [&] {
    for (const Binding& binding : variant.bindings) {
      if (named) {
        out.token(*field_name(*binding.field));
        out.punct(":");
      }
      append_binding(binding, out);
      out.punct(",");
    }
  });
}

}  // namespace plome
