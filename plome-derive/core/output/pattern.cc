#include "pattern.h"

#include "syntax_view.h"

namespace plome {

namespace {

// `ref mut`, `mut`, ...: the words before a binding's name in its style.
Str binding_mode(BindingStyle style) {
  switch (style) {
    case BindingStyle::ByValue: return "";
    case BindingStyle::Mut: return "mut";
    case BindingStyle::Ref: return "ref";
    case BindingStyle::RefMut: return "ref mut";
  }
  return "";
}

}  // namespace

void append_pattern(const VariantView& variant, TokenBuilder& out) {
  if (variant.prefix) out.write("$0::", {*variant.prefix});
  out.token(*variant.name);
  if (variant.shape == FieldsShape::Unit) return;
  bool named = variant.shape == FieldsShape::Named;
  out.write(named ? "{" : "(");
  for (const Binding& binding : variant.bindings) {
    // `field: ref mut __binding_0,` or `__binding_0,`
    if (named) out.write("$0:", {*field_name(*binding.field)});
    out.write(binding_mode(binding.style));
    out.write("$0,", {{binding.name, binding.span}});
  }
  out.write(named ? "}" : ")");
}

}  // namespace plome
