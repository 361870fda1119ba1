// The structure walker: the view of a struct or enum as variants with one binding per field,
// and the match pattern that binds a variant's fields.
#pragma once

#include "arena.h"
#include "opt.h"
#include "str.h"
#include "syntax.h"
#include "token_builder.h"
#include "vec.h"

namespace plome {

enum class BindingStyle : uint8_t { ByValue, Mut, Ref, RefMut };
enum class FieldsShape : uint8_t { Named, Unnamed, Unit };

struct Binding {
  Str name;  // "__binding_N", N the field's position in its variant
  Span span;              // call-site resolution located at the field
  BindingStyle style = BindingStyle::Ref;
  const Node* field;      // NamedField or TupleField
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

// Builds the view of a StructItem or EnumItem; every binding binds by `ref`. A union is
// refused: the result is empty and *error is "unexpected unsupported untagged union".
Opt<StructureView> build_structure(Arena& arena, const Node& item, Str* error);

// Sets the style of every binding of the view.
void bind_all(StructureView& view, BindingStyle style);

// Appends the pattern that binds the variant's fields:
// `Name { field: __binding_0, }`, `Name(__binding_0,)`, `Name`, with `Prefix::` for an enum.
void append_pattern(const VariantView& variant, TokenBuilder& out);

// The declared type of a field (the Type node of a NamedField or TupleField).
const Node& field_type(const Node& field);

}  // namespace plome
