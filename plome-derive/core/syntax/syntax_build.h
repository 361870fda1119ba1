// Constructors of the nodes the derive writes itself (bounds restated at another lifetime, the
// predicates it adds, the item's type in place of `Self`), beside the views that read nodes.
// Each builds the child layout syntax_kind.def gives its kind, the tree the grammar makes of the
// node's tokens, so that views, walks, folds and the output forms take it like the item's own.
// Nodes live in the arena like parsed ones; given nodes and tokens are shared, not copied, and
// new tokens carry the call-site span.
//
// A given node ends in a token made alone, as the token builder makes the last token of a node
// it appends: what follows it here is not what followed it in the input.
#pragma once

#include <initializer_list>

#include "arena.h"
#include "str.h"
#include "syntax.h"
#include "token.h"
#include "vec.h"

namespace plome {

// A lifetime as the derive writes it: its full text ("'plome"). Every lifetime the derive makes
// has the call-site span.
struct LifetimeText {
  Str text;  // apostrophe included
};

// An identifier the derive writes, for constants of the code that builds nodes. The text must
// outlive every node that holds the token (a string literal). Made at compile time, it is given
// its Keyword (token.h) rather than looked up.
constexpr Token ident_token(Str text, Keyword word = Keyword::None) {
  Token token{};
  token.text = text;
  token.tag = static_cast<uint8_t>(word);
  return token;
}

// The nodes of a list being built, from a Vec or a braced list. It lives no longer than the call
// it is an argument of, as the braced list's array does.
class NodeList {
 public:
  // Both in syntax_build.cc: lists are passed from both halves of the build.
  NodeList(const Vec<const Node*>& nodes);
  NodeList(std::initializer_list<const Node*> nodes);

  const Node* const* begin() const { return data_; }
  const Node* const* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  const Node* const* data_;
  size_t size_;
};

// Lifetime: `'name`, from the lifetime's full text.
const Node* make_lifetime(Arena& arena, LifetimeText lt);

// ---- Paths and types ----
// PathSegment: `name`, or `name<..>` with `args` a GenericArgs.
const Node* make_path_segment(Arena& arena, const Token& name, const Node* args = nullptr);
// Path: the segments with `::` between them, without a leading `::`.
const Node* make_path(Arena& arena, NodeList segments);
// GenericArgs: `<arg, ..>`.
const Node* make_generic_args(Arena& arena, NodeList args);
// AssocType: `name = value`.
const Node* make_assoc_type(Arena& arena, const Token& name, const Node& value);
// PathType: `path`.
const Node* make_path_type(Arena& arena, const Node& path);
// PathType: `name` alone.
const Node* make_name_type(Arena& arena, const Token& name);
// PathType: `<qself_type>` and `path` after its first segment: for `Self::X<T>` and `Name<'a>`,
// `<Name<'a>>::X<T>`.
const Node* qualified_path_type(Arena& arena, const Node& qself_type, const Node& path);

// ---- Generics ----
// TypeParam: the attributes and name of the TypeParam `param`, then `: bound + ..` when there
// are bounds.
const Node* type_param_with_bounds(Arena& arena, const Node& param, NodeList bounds);
// LifetimeParam: `lifetime` alone.
const Node* make_lifetime_param(Arena& arena, const Node& lifetime);
// ForBinder: `for<param, ..>`.
const Node* make_for_binder(Arena& arena, NodeList params);
// TypeBounds: `bound + ..`.
const Node* make_type_bounds(Arena& arena, NodeList bounds);
// TraitBound: `path`.
const Node* make_trait_bound(Arena& arena, const Node& path);
// TraitBound: the TraitBound `bound` without its `for<..>` binders, with `path` in the place of
// its path (parentheses and modifiers kept).
const Node* trait_bound_without_binders(Arena& arena, const Node& bound, const Node& path);
// TypePredicate: `for<..> type: bound + ..`, `binder` a ForBinder or nullptr.
const Node* make_type_predicate(Arena& arena, const Node* binder, const Node& type, NodeList bounds);
// LifetimePredicate: `lifetime: bound + ..`.
const Node* make_lifetime_predicate(Arena& arena, const Node& lifetime, NodeList bounds);

}  // namespace plome
