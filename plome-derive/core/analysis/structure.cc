#include "structure.h"

#include "syntax_view.h"

namespace plome {

namespace {

// `__binding_N`, in the arena.
Str binding_name(Arena& arena, size_t n) { return arena.concat({"__binding_", arena.decimal(n)}); }

FieldsShape shape_of(const Node* fields) {
  if (!fields) return FieldsShape::Unit;
  return fields->is(NodeKind::NamedFields) ? FieldsShape::Named : FieldsShape::Unnamed;
}

VariantView make_variant(Arena& arena, const Token* prefix, const Token* name, const Node* fields) {
  VariantView variant(arena);
  variant.prefix = prefix;
  variant.name = name;
  variant.shape = shape_of(fields);
  if (!fields) return variant;
  NodeKind field_kind = variant.shape == FieldsShape::Named ? NodeKind::NamedField : NodeKind::TupleField;
  Binding binding;  // the bindings differ in the name, the span and the field alone
  for (const Node& field : children_of(*fields, field_kind)) {
    binding.name = binding_name(arena, variant.bindings.size());
    binding.span = call_site_located_at(field.first_token()->span);
    binding.field = &field;
    variant.bindings.push_back(binding);
  }
  return variant;
}

}  // namespace

bool build_structure(Arena& arena, const Node& item, StructureView* view, Failure& failure) {
  if (item.is(NodeKind::UnionItem))
    return failure.panic(
        "the structure walker could not build its view of the item: Error(\"unexpected unsupported untagged union\")");
  const Token* name = item_name(item);
  if (const Node* variants = item_variants(item)) {
    for (const Node& variant : children_of(*variants, NodeKind::Variant))
      view->variants.push_back(make_variant(arena, name, variant_name(variant), variant_fields(variant)));
  } else {
    view->variants.push_back(make_variant(arena, nullptr, name, item_fields(item)));
  }
  return true;
}

void bind_all(StructureView& view, BindingStyle style) {
  for (VariantView& variant : view.variants)
    for (Binding& binding : variant.bindings) binding.style = style;
}

}  // namespace plome
