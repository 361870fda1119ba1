#include "syntax_view.h"

#include "keywords.h"

namespace plome {

NodeRange::Iterator::Iterator(const Element* pos, const Element* end, NodeKind kind, bool any)
    : pos_(pos), end_(end), kind_(kind), any_(any) {
  skip();
}

const Node& NodeRange::Iterator::operator*() const { return *pos_->node; }

NodeRange::Iterator& NodeRange::Iterator::operator++() {
  ++pos_;
  skip();
  return *this;
}

bool NodeRange::Iterator::operator!=(const Iterator& other) const { return pos_ != other.pos_; }

bool NodeRange::Iterator::selects(const Node* child) const { return child && (any_ || child->kind == kind_); }

void NodeRange::Iterator::skip() {
  while (pos_ != end_ && !selects(pos_->node)) ++pos_;
}

NodeRange::NodeRange(const Node& node) : node_(node), any_(true) {}
NodeRange::NodeRange(const Node& node, NodeKind kind) : node_(node), kind_(kind), any_(false) {}

NodeRange::Iterator NodeRange::begin() const { return Iterator(node_.begin(), node_.end(), kind_, any_); }
NodeRange::Iterator NodeRange::end() const { return Iterator(node_.end(), node_.end(), kind_, any_); }
bool NodeRange::empty() const { return !(begin() != end()); }

NodeRange child_nodes(const Node& node) { return NodeRange(node); }
NodeRange children_of(const Node& node, NodeKind kind) { return NodeRange(node, kind); }
NodeRange bound_lifetimes(const Node& node) { return children_of(node, NodeKind::Lifetime); }
NodeRange path_segments(const Node& path) { return children_of(path, NodeKind::PathSegment); }

namespace {

// The first direct child that is the punctuation token c.
const Element* find_punct(const Node& node, char c) {
  for (const Element& e : node)
    if (e.token && e.token->is_punct(c)) return &e;
  return nullptr;
}

const Node* first_child_of(const Node& node, NodeKind a, NodeKind b) {
  for (const Node& child : child_nodes(node))
    if (child.is(a) || child.is(b)) return &child;
  return nullptr;
}

// Words that an identifier may not be: the keywords of every edition, the reserved ones and the
// lone underscore.
bool is_keyword(Str word) { return word == "_" || is_any_keyword(word); }

}  // namespace

const Token* direct_token(const Node& node, size_t n) {
  for (const Element& e : node)
    if (e.token && n-- == 0) return e.token;
  return nullptr;
}

// ---- Items ----

// The item's direct tokens are its keyword, its name and possibly a closing `;`: attributes and
// the visibility are sub-nodes.
const Token* item_name(const Node& item) { return direct_token(item, 1); }
const Node* item_generics(const Node& item) { return item.child(NodeKind::GenericParams); }
const Node* item_where_clause(const Node& item) { return item.child(NodeKind::WhereClause); }
const Node* item_fields(const Node& item) {
  return first_child_of(item, NodeKind::NamedFields, NodeKind::TupleFields);
}
const Node* item_variants(const Node& item) { return item.child(NodeKind::VariantList); }

// ---- Variants and fields ----

const Token* variant_name(const Node& variant) { return direct_token(variant, 0); }
const Node* variant_fields(const Node& variant) {
  return first_child_of(variant, NodeKind::NamedFields, NodeKind::TupleFields);
}

const Token* field_name(const Node& field) {
  return field.is(NodeKind::NamedField) ? direct_token(field, 0) : nullptr;
}

// The type is the field's last child: attributes and visibility come before it.
const Node& field_type(const Node& field) { return *field.children[field.count - 1].node; }

// ---- Attributes ----

const Node& attr_path(const Node& attr) { return *attr.child(NodeKind::Path); }

AttrArgs attr_args(const Node& attr) {
  if (find_punct(attr, '=')) return AttrArgs::NameValue;
  return attr.child(NodeKind::TokenTrees) ? AttrArgs::List : AttrArgs::None;
}

bool attr_path_is_word(const Node& attr, Str word) {
  const Token* ident = path_bare_ident(attr_path(attr));
  return ident && ident->text == word;
}

// A list's TokenTrees holds the whole group: its Open, the tokens inside, its Close.
const Token* attr_args_as_ident(const Node& attr) {
  if (attr_args(attr) != AttrArgs::List) return nullptr;
  const Node& list = *attr.child(NodeKind::TokenTrees);
  if (list.count != 3) return nullptr;
  const Token* inside = list.children[1].token;
  if (!inside || !inside->is_ident() || is_keyword(inside->text)) return nullptr;
  return inside;
}

// The arguments are a flat run of tokens between the list's Open and Close; a nested group is
// stepped over whole, so only the top-level words count.
const Token* repr_packed(const Node& attr) {
  if (!attr_path_is_word(attr, "repr") || attr_args(attr) != AttrArgs::List) return nullptr;
  const Node& list = *attr.child(NodeKind::TokenTrees);
  for (uint32_t i = 1; i + 1 < list.count; ++i) {
    const Token* token = list.children[i].token;
    if (!token) continue;
    if (token->kind == TokenKind::Open)
      i += token->group_len;
    else if (token->is_ident("packed"))
      return token;
  }
  return nullptr;
}

// ---- Generics ----

const Token* generic_param_name(const Node& param) {
  switch (param.kind) {
    case NodeKind::LifetimeParam: return &lifetime_ident(lifetime_param_lifetime(param));
    case NodeKind::ConstParam: return direct_token(param, 1);  // after `const`
    default: return direct_token(param, 0);
  }
}

const Node& lifetime_param_lifetime(const Node& param) { return *param.child(NodeKind::Lifetime); }

// `T: Clone = String` keeps `T: Clone`; `T: = String` and `T:` keep `T`, since a parameter
// renders its colon only in front of bounds.
const Node* type_param_without_default(Arena& arena, const Node& param) {
  const Element* eq = find_punct(param, '=');
  const Element* end = eq ? eq : param.end();
  const Element* colon = find_punct(param, ':');
  if (colon && colon < end) {
    const Element* bounds = colon + 1;
    bool has_bounds = bounds < end && bounds->node && bounds->node->count > 0;
    if (!has_bounds) end = colon;
  }
  if (end == param.end()) return &param;
  return make_node(arena, NodeKind::TypeParam, param.begin(), static_cast<size_t>(end - param.begin()));
}

const Node* const_param_without_default(Arena& arena, const Node& param) {
  const Element* eq = find_punct(param, '=');
  if (!eq) return &param;
  return make_node(arena, NodeKind::ConstParam, param.begin(), static_cast<size_t>(eq - param.begin()));
}

bool is_maybe_bound(const Node& bound) { return bound.is(NodeKind::TraitBound) && find_punct(bound, '?'); }

const Node* type_param_bounds(const Node& param) { return param.child(NodeKind::TypeBounds); }

// ---- Where predicates and trait bounds ----

// A TypePredicate's child nodes are its optional binder, its type and its bounds.
const Node* type_predicate_binder(const Node& predicate) { return predicate.child(NodeKind::ForBinder); }

const Node& type_predicate_type(const Node& predicate) {
  NodeRange::Iterator it = child_nodes(predicate).begin();
  if ((*it).is(NodeKind::ForBinder)) ++it;
  return *it;
}

const Node& type_predicate_bounds(const Node& predicate) { return *predicate.child(NodeKind::TypeBounds); }

const Node* trait_bound_binder(const Node& bound) { return bound.child(NodeKind::ForBinder); }

const Node& trait_bound_path(const Node& bound) { return *bound.child(NodeKind::Path); }

Vec<const Node*> lifetime_params(Arena& arena, const Node* generics) {
  Vec<const Node*> lts(arena);
  if (!generics) return lts;
  for (const Node& param : children_of(*generics, NodeKind::LifetimeParam)) lts.push_back(&param);
  return lts;
}

Span generics_span(const Node* generics) {
  bool has_params = generics && !child_nodes(*generics).empty();
  return has_params ? generics->children[0].token->span : kCallSite;
}

// ---- Lifetimes and paths ----

const Token& lifetime_ident(const Node& lifetime) { return *lifetime.children[1].token; }

Str lifetime_name(const Node& lifetime) { return unraw(lifetime_ident(lifetime).text); }

const Node& last_path_segment(const Node& path) {
  const Node* last = nullptr;
  for (const Node& segment : path_segments(path)) last = &segment;
  return *last;
}

const Node* segment_args(const Node& segment) {
  return first_child_of(segment, NodeKind::GenericArgs, NodeKind::ParenArgs);
}

bool is_assoc_binding(const Node& arg) {
  return arg.is(NodeKind::AssocType) || arg.is(NodeKind::AssocBound) || arg.is(NodeKind::ReturnType);
}

// A bare path's only child is one segment, and that segment's only child is its identifier.
const Token* path_bare_ident(const Node& path) {
  if (path.count != 1 || !path.children[0].node) return nullptr;
  const Node& segment = *path.children[0].node;
  return segment.count == 1 ? segment.children[0].token : nullptr;
}

}  // namespace plome
