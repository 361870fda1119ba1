/*
 * Folds a tree recursively: fold_children passes each child node back through the virtual fold, so
 * an override acts at every depth.
 */
#include "fold.h"

namespace plome {

Folder::Folder(Arena& arena) : arena_(arena) {}

const Node* Folder::fold_lifetime(const Node& lifetime) { return fold_children(lifetime); }

Arena& Folder::arena() { return arena_; }

const Node* Folder::fold(const Node& node) {
  if (node.is(NodeKind::Lifetime)) return fold_lifetime(node);
  return fold_children(node);
}

const Node* Folder::fold_children(const Node& node) {
  // The new children are allocated at the first change only.
  Element* rebuilt = nullptr;
  for (uint32_t i = 0; i < node.count; ++i) {
    const Element& e = node.children[i];
    const Node* folded = e.node ? fold(*e.node) : nullptr;
    // Change is judged by pointer, so a fold must return the node it was given to count as
    // unchanged.
    if (!rebuilt && folded == e.node) continue;
    if (!rebuilt) {
      rebuilt = arena().make_array<Element>(node.count);
      for (uint32_t j = 0; j < i; ++j) rebuilt[j] = node.children[j];
    }
    // For children A, B, C with only B changed, A was copied by the loop above; B and C are
    // written here.
    rebuilt[i] = e.node ? Element{nullptr, folded} : e;
  }
  if (!rebuilt) return &node;
  return arena().make<Node>(node.kind, node.count, rebuilt);
}

}  // namespace plome
