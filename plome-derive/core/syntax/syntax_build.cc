/*
 * Builds syntax nodes out of given nodes, given tokens and constant punctuation. Each constructor
 * works out how many children its node has, fills a Children writer of that size in source order
 * and finishes it as a node of its kind. Every given node passes through ending_alone on the way
 * in, which copies only what must change, so the input tree is never altered.
 */
#include "syntax_build.h"

#include "keywords.h"

namespace plome {

NodeList::NodeList(const Vec<const Node*>& nodes) : data_(nodes.data()), size_(nodes.size()) {}
NodeList::NodeList(std::initializer_list<const Node*> nodes) : size_(nodes.size()) { data_ = nodes.begin(); }

namespace {

// The text must not be empty: its first character becomes the tag, the same value classify gives a
// punctuation token.
constexpr Token punct_token(Str text, Spacing spacing = Spacing::Alone) {
  Token token{};
  token.kind = TokenKind::Punct;
  token.text = text;
  token.spacing = spacing;
  token.tag = static_cast<uint8_t>(text[0]);
  return token;
}

// These constants last as long as the program, so nodes in any arena can point at them. The
// apostrophe is joint because Rust token streams spell a lifetime as a joint `'` followed by an
// identifier.
constexpr Token kApostrophe = punct_token("'", Spacing::Joint);
constexpr Token kColon = punct_token(":");
// `::` is two tokens, and the joint spacing of the first is what ties it to the second.
constexpr Token kColonJoint = punct_token(":", Spacing::Joint);
constexpr Token kComma = punct_token(",");
constexpr Token kEquals = punct_token("=");
constexpr Token kLess = punct_token("<");
constexpr Token kGreater = punct_token(">");
constexpr Token kPlus = punct_token("+");
constexpr Token kFor = ident_token("for", Keyword::For);

// `node`, or when its last token is joint punctuation a copy along the way down to that token
// in which it is alone. nullptr when the node has no token at all.
const Node* ending_alone_or_empty(Arena& arena, const Node& node) {
  // Walks backwards, since only the last token matters: for count 3, i is 2, 1, 0.
  for (uint32_t i = node.count; i-- > 0;) {
    const Element& e = node.children[i];
    Element replaced;
    if (e.token) {
      if (!e.token->is_punct() || !e.token->joint()) return &node;
      // The token is still shared with the input tree, so its spacing is changed in a copy.
      Token* alone = arena.make<Token>(*e.token);
      alone->spacing = Spacing::Alone;
      replaced.token = alone;
    } else {
      const Node* child = ending_alone_or_empty(arena, *e.node);
      // A trailing child without tokens, such as an empty list, cannot end the rendering; the
      // element before it is tried.
      if (!child) continue;
      if (child == e.node) return &node;
      replaced.node = child;
    }
    // Only the nodes on the way down to the token get new child arrays; their other children stay
    // shared.
    Element* children = arena.copy_array(node.children, node.count);
    children[i] = replaced;
    return arena.make<Node>(node.kind, node.count, children);
  }
  return nullptr;
}

const Node* ending_alone(Arena& arena, const Node& node) {
  const Node* alone = ending_alone_or_empty(arena, node);
  return alone ? alone : &node;
}

// The children of one node, written in order into storage of the exact count.
class Children {
 public:
  // Writes are not checked against `count`, so the constructors below must compute it exactly or
  // too high, and change it along with the children they write.
  Children(Arena& arena, size_t count) : arena_(arena), begin_(arena.make_array<Element>(count)), at_(begin_) {}

  void token(const Token& token) { *at_++ = Element{&token, nullptr}; }
  // Only sub-nodes have their ending adjusted; a token given directly keeps its spacing.
  void node(const Node& node) { *at_++ = Element{nullptr, ending_alone(arena_, node)}; }
  void element(const Element& e) {
    if (e.token) token(*e.token);
    else node(*e.node);
  }
  void separated(NodeList nodes, const Token& separator) {
    bool first = true;
    for (const Node* n : nodes) {
      if (!first) token(separator);
      node(*n);
      first = false;
    }
  }
  const Node* finish(NodeKind kind) {
    return arena_.make<Node>(kind, static_cast<uint32_t>(at_ - begin_), begin_);
  }

 private:
  Arena& arena_;
  Element* begin_;
  Element* at_;
};

// The number of elements of a list of n with a separator between each two.
size_t separated_count(size_t n) { return n == 0 ? 0 : 2 * n - 1; }

}  // namespace

const Node* make_lifetime(Arena& arena, LifetimeText lt) {
  Token* name = arena.make<Token>(ident_token(lt.text.substr(1)));
  // ident_token left the tag at Keyword::None, so the name still has to be looked up.
  classify(*name);
  Children c(arena, 2);
  c.token(kApostrophe);
  c.token(*name);
  return c.finish(NodeKind::Lifetime);
}

const Node* make_path_segment(Arena& arena, const Token& name, const Node* args) {
  Children c(arena, args ? 2 : 1);
  c.token(name);
  if (args) c.node(*args);
  return c.finish(NodeKind::PathSegment);
}

const Node* make_path(Arena& arena, NodeList segments) {
  // Each segment after the first brings two colons: `a::b::c` has 3 * 3 - 2 = 7 children. The
  // empty case avoids wrapping below zero.
  Children c(arena, segments.empty() ? 0 : 3 * segments.size() - 2);
  bool first = true;
  for (const Node* segment : segments) {
    if (!first) {
      c.token(kColonJoint);
      c.token(kColon);
    }
    c.node(*segment);
    first = false;
  }
  return c.finish(NodeKind::Path);
}

const Node* make_generic_args(Arena& arena, NodeList args) {
  Children c(arena, separated_count(args.size()) + 2);
  c.token(kLess);
  c.separated(args, kComma);
  c.token(kGreater);
  return c.finish(NodeKind::GenericArgs);
}

const Node* make_assoc_type(Arena& arena, const Token& name, const Node& value) {
  Children c(arena, 3);
  c.token(name);
  c.token(kEquals);
  c.node(value);
  return c.finish(NodeKind::AssocType);
}

const Node* make_path_type(Arena& arena, const Node& path) {
  Children c(arena, 1);
  c.node(path);
  return c.finish(NodeKind::PathType);
}

const Node* make_name_type(Arena& arena, const Token& name) {
  return make_path_type(arena, *make_path(arena, {make_path_segment(arena, name)}));
}

// The path's first child is its first segment (the path has no leading `::`); what follows it
// starts with the `::` a qualified self needs after it.
const Node* qualified_path_type(Arena& arena, const Node& qself_type, const Node& path) {
  Children qself(arena, 3);
  qself.token(kLess);
  qself.node(qself_type);
  qself.token(kGreater);
  Children rest(arena, path.count - 1);
  for (uint32_t i = 1; i < path.count; ++i) rest.element(path.children[i]);
  Children c(arena, 2);
  c.node(*qself.finish(NodeKind::QSelf));
  c.node(*rest.finish(NodeKind::Path));
  return c.finish(NodeKind::PathType);
}

// A TypeParam's attributes and name come before its `:`.
const Node* type_param_with_bounds(Arena& arena, const Node& param, NodeList bounds) {
  uint32_t head = 0;
  while (head < param.count && !(param.children[head].token && param.children[head].token->is_punct(':'))) ++head;
  // Attributes and name are kept, old bounds and what follows them dropped: for `T: Clone =
  // String`, head is 1, and new bounds add two children, the colon and one TypeBounds node.
  Children c(arena, head + (bounds.empty() ? 0 : 2));
  for (uint32_t i = 0; i < head; ++i) c.element(param.children[i]);
  if (!bounds.empty()) {
    c.token(kColon);
    c.node(*make_type_bounds(arena, bounds));
  }
  return c.finish(NodeKind::TypeParam);
}

const Node* make_lifetime_param(Arena& arena, const Node& lifetime) {
  Children c(arena, 1);
  c.node(lifetime);
  return c.finish(NodeKind::LifetimeParam);
}

const Node* make_for_binder(Arena& arena, NodeList params) {
  // The three beyond the list are `for`, `<` and `>`.
  Children c(arena, separated_count(params.size()) + 3);
  c.token(kFor);
  c.token(kLess);
  c.separated(params, kComma);
  c.token(kGreater);
  return c.finish(NodeKind::ForBinder);
}

const Node* make_type_bounds(Arena& arena, NodeList bounds) {
  Children c(arena, separated_count(bounds.size()));
  c.separated(bounds, kPlus);
  return c.finish(NodeKind::TypeBounds);
}

const Node* make_trait_bound(Arena& arena, const Node& path) {
  Children c(arena, 1);
  c.node(path);
  return c.finish(NodeKind::TraitBound);
}

const Node* trait_bound_without_binders(Arena& arena, const Node& bound, const Node& path) {
  // Counted by the same test the second loop writes by, so the two must change together: `for<'a>
  // Tr<'a>` has two elements, of which one remains.
  size_t count = 0;
  for (const Element& e : bound)
    if (!(e.node && e.node->is(NodeKind::ForBinder))) ++count;
  Children c(arena, count);
  for (const Element& e : bound) {
    if (e.token) c.token(*e.token);
    else if (e.node->is(NodeKind::Path)) c.node(path);
    else if (!e.node->is(NodeKind::ForBinder)) c.node(*e.node);
  }
  return c.finish(NodeKind::TraitBound);
}

const Node* make_type_predicate(Arena& arena, const Node* binder, const Node& type, NodeList bounds) {
  Children c(arena, binder ? 4 : 3);
  if (binder) c.node(*binder);
  c.node(type);
  c.token(kColon);
  c.node(*make_type_bounds(arena, bounds));
  return c.finish(NodeKind::TypePredicate);
}

const Node* make_lifetime_predicate(Arena& arena, const Node& lifetime, NodeList bounds) {
  // The bounds are direct children here, not wrapped in a TypeBounds node as in a type predicate:
  // `'a: 'b + 'c` has 2 + 3 = 5 children.
  Children c(arena, 2 + separated_count(bounds.size()));
  c.node(lifetime);
  c.token(kColon);
  c.separated(bounds, kPlus);
  return c.finish(NodeKind::LifetimePredicate);
}

}  // namespace plome
