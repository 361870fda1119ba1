// Typed views over the generic syntax tree: the parts of an item, a field, a variant, an
// attribute, a generic parameter, a lifetime and a path that the analysis, the structure walker
// and the field type checker read. Each view knows one child layout of syntax_kind.def, so no
// other code has to.
#pragma once

#include "arena.h"
#include "str.h"
#include "syntax.h"
#include "token.h"
#include "vec.h"

namespace plome {

// The child nodes of a node, all of them or those of one kind, in order:
// `for (const Node& attr : children_of(item, NodeKind::Attr))`. An iterator carries its own copy
// of what it selects, so that it stays valid after the range it came from is gone. Its functions
// are in syntax_view.cc: both halves of the build walk children, and each would otherwise
// compile a copy of its own.
class NodeRange {
 public:
  class Iterator {
   public:
    Iterator(const Element* pos, const Element* end, NodeKind kind, bool any);
    const Node& operator*() const;
    Iterator& operator++();
    bool operator!=(const Iterator& other) const;

   private:
    bool selects(const Node* child) const;
    void skip();
    const Element* pos_;
    const Element* end_;
    NodeKind kind_;
    bool any_;
  };

  // Every child node.
  explicit NodeRange(const Node& node);
  // The child nodes of one kind.
  NodeRange(const Node& node, NodeKind kind);

  Iterator begin() const;
  Iterator end() const;
  bool empty() const;

 private:
  const Node& node_;
  NodeKind kind_ = NodeKind::TokenTrees;
  bool any_;
};

// Generic parameters, where predicates and bounds are listed as every child node.
NodeRange child_nodes(const Node& node);
NodeRange children_of(const Node& node, NodeKind kind);

// The n-th token that is a direct child of the node (tokens of sub-nodes do not count).
const Token* direct_token(const Node& node, size_t n);

// ---- Items: StructItem, EnumItem, UnionItem ----
const Token* item_name(const Node& item);
const Node* item_generics(const Node& item);      // GenericParams, or nullptr
const Node* item_where_clause(const Node& item);  // WhereClause, or nullptr
// The NamedFields or TupleFields of a struct or union; nullptr for a unit struct and an enum.
const Node* item_fields(const Node& item);
const Node* item_variants(const Node& item);  // VariantList of an enum, or nullptr

// ---- Variants and fields ----
const Token* variant_name(const Node& variant);
const Node* variant_fields(const Node& variant);  // NamedFields or TupleFields, or nullptr
// The name of a NamedField; nullptr for a TupleField.
const Token* field_name(const Node& field);
// The declared type of a NamedField or TupleField.
const Node& field_type(const Node& field);

// ---- Attributes ----
enum class AttrArgs : uint8_t { None, List, NameValue };

const Node& attr_path(const Node& attr);
AttrArgs attr_args(const Node& attr);
// True when the path has no leading `::`, one segment without generic arguments, and that
// segment's identifier is exactly `word` (a raw identifier never is).
bool attr_path_is_word(const Node& attr, Str word);
// The arguments read as exactly one identifier that is not a keyword, whatever the delimiter
// of the list; nullptr for anything else (no list, a name-value, other or more tokens).
const Token* attr_args_as_ident(const Node& attr);
// The `packed` of a `#[repr(..)]` that lists it among its arguments (`packed` or `packed(N)`),
// or nullptr for every other attribute.
const Token* repr_packed(const Node& attr);

// ---- Generics ----
// The identifier of a TypeParam or ConstParam, or the lifetime's identifier of a LifetimeParam.
const Token* generic_param_name(const Node& param);
// The lifetime a LifetimeParam declares.
const Node& lifetime_param_lifetime(const Node& param);
// A TypeParam as the impl declares it: attributes, identifier and (when there are any) `:` and
// the bounds, without `=` and the default. Shares the parameter's children; no deep copy is
// needed since nodes never change.
const Node* type_param_without_default(Arena& arena, const Node& param);
// A ConstParam as the impl declares it: `const N: usize` without `=` and the default.
const Node* const_param_without_default(Arena& arena, const Node& param);
// Whether a bound of a TypeBounds is a maybe bound (`?Sized`), which a where clause cannot
// state a second time for the same parameter.
bool is_maybe_bound(const Node& bound);
// The bounds of a TypeParam (a TypeBounds), or nullptr when it has none.
const Node* type_param_bounds(const Node& param);
// The lifetimes of a LifetimeParam or a LifetimePredicate: the one it declares or bounds, then
// its bounds.
NodeRange bound_lifetimes(const Node& node);

// ---- Where predicates and trait bounds ----
// The `for<..>` of a TypePredicate (a ForBinder), or nullptr.
const Node* type_predicate_binder(const Node& predicate);
// The type a TypePredicate bounds.
const Node& type_predicate_type(const Node& predicate);
// The bounds of a TypePredicate (a TypeBounds, possibly empty).
const Node& type_predicate_bounds(const Node& predicate);
// The first `for<..>` of a TraitBound (a ForBinder), or nullptr.
const Node* trait_bound_binder(const Node& bound);
// The trait a TraitBound names.
const Node& trait_bound_path(const Node& bound);

// The lifetime parameters of a parameter list in order; none for nullptr.
Vec<const Node*> lifetime_params(Arena& arena, const Node* generics);
// Where the compiler reports an error about the parameter list. Spans cannot be joined on
// stable Rust, so it is the span of the `<`; the call-site span when there are no parameters.
Span generics_span(const Node* generics);

// ---- Lifetimes and paths ----
const Token& lifetime_ident(const Node& lifetime);
// The lifetime's name without apostrophe and raw prefix: `'r#a` gives "a".
Str lifetime_name(const Node& lifetime);
// The segments of a Path in order.
NodeRange path_segments(const Node& path);
// The last segment of a Path.
const Node& last_path_segment(const Node& path);
// The arguments of a PathSegment (a GenericArgs or ParenArgs), or nullptr.
const Node* segment_args(const Node& segment);
// Whether an argument of a GenericArgs or ParenArgs binds an associated type (`Item = T`,
// `Item: Bound`, `-> T`) rather than being one of the trait's inputs.
bool is_assoc_binding(const Node& arg);
// The identifier of a path that is one bare name: no leading `::`, one segment, no generic
// arguments of either form. nullptr for every other path.
const Token* path_bare_ident(const Node& path);

}  // namespace plome
