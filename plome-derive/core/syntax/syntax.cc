/*
 * Builds trees with two stacks: frames_ remembers where each open node's children begin in
 * elements_, and finish copies that tail into the arena and leaves the new node in its place.
 */
#include "syntax.h"

namespace plome {

const Element* Node::begin() const { return children; }
const Element* Node::end() const { return children + count; }
bool Node::is(NodeKind k) const { return kind == k; }

TreeBuilder::Checkpoint TreeBuilder::checkpoint() const { return elements_.size(); }
void TreeBuilder::start(NodeKind kind) { frames_.push_back(Frame{kind, elements_.size()}); }
// Elements already pushed from `at` on become the node's first children: with a, b pushed and at =
// 1, it takes b and whatever follows.
void TreeBuilder::start_at(Checkpoint at, NodeKind kind) { frames_.push_back(Frame{kind, at}); }

const Node* Node::child(NodeKind k) const {
  for (const Element& e : *this)
    if (e.node && e.node->kind == k) return e.node;
  return nullptr;
}

const Token* Node::first_token() const {
  for (const Element& e : *this) {
    if (e.token) return e.token;
    // A sub-node may hold no token, so the search then goes on to the next element.
    if (const Token* t = e.node->first_token()) return t;
  }
  return nullptr;
}

const Node* make_node(Arena& arena, NodeKind kind, const Element* children, size_t count) {
  const Element* copy = arena.copy_array(children, count);
  return arena.make<Node>(kind, static_cast<uint32_t>(count), copy);
}

const Node* TreeBuilder::finish() {
  Frame frame = frames_.back();
  frames_.pop_back();
  const Node* node = make_node(arena_, frame.kind, elements_.data() + frame.start, elements_.size() - frame.start);
  elements_.resize(frame.start);
  elements_.push_back(Element{nullptr, node});
  return node;
}

}  // namespace plome
