#include "pattern.h"

#include "syntax_view.h"

namespace plome {

namespace {

// The words before a binding's name in its style (`ref mut`, `mut`, ...), indexed by
// BindingStyle: a table made at compile time costs less to compile than a function of a switch.
constexpr Str kBindingModes[] = {"", "mut", "ref", "ref mut"};
static_assert(static_cast<int>(BindingStyle::ByValue) == 0 && static_cast<int>(BindingStyle::Mut) == 1 &&
                  static_cast<int>(BindingStyle::Ref) == 2 && static_cast<int>(BindingStyle::RefMut) == 3,
              "kBindingModes lists the styles in BindingStyle's order");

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
    out.write(kBindingModes[static_cast<int>(binding.style)]);
    out.write("$0,", {{binding.name, binding.span}});
  }
  out.write(named ? "}" : ")");
}

}  // namespace plome
