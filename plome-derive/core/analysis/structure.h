// The structure walker: the view of a struct or enum as variants with one binding per field.
#pragma once

#include "arena.h"
#include "failure.h"
#include "field_facts.h"
#include "str.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

enum class BindingStyle : uint8_t { ByValue, Mut, Ref, RefMut };
enum class FieldsShape : uint8_t { Named, Unnamed, Unit };

struct Binding {
  Str name;  // "__binding_N", N the field's position in its variant
  Span span;              // call-site resolution located at the field
  BindingStyle style = BindingStyle::Ref;
  const Node* field;      // NamedField or TupleField
  FieldFacts facts;       // what the analysis decides for the field; empty until it runs
};

struct VariantView {
  explicit VariantView(Arena& arena) : bindings(arena) {}

  const Token* prefix = nullptr;  // the enum's name for an enum variant; nullptr for a struct
  const Token* name = nullptr;    // the variant's name (the struct's name for a struct)
  FieldsShape shape = FieldsShape::Unit;
  Vec<Binding> bindings;
};

struct StructureView {
  explicit StructureView(Arena& arena) : variants(arena) {}

  Vec<VariantView> variants;
};

// Builds the view of a StructItem or EnumItem into *view; every binding binds by `ref`. A union
// is refused, and the invocation stops with a panic that ends in
// `Error("unexpected unsupported untagged union")`.
[[nodiscard]] bool build_structure(Arena& arena, const Node& item, StructureView* view, Failure& failure);

// Sets the style of every binding of the view.
void bind_all(StructureView& view, BindingStyle style);

}  // namespace plome
