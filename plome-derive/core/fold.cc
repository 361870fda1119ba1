#include "fold.h"

namespace plome {

const Node* Fold::fold(const Node& node) {
  switch (node.kind) {
#define PLOME_NODE(Name) \
  case NodeKind::Name:   \
    return fold_##Name(node);
#include "syntax_kind.def"
  }
  return &node;
}

#define PLOME_NODE(Name) \
  const Node* Fold::fold_##Name(const Node& node) { return fold_children(*this, node); }
#include "syntax_kind.def"

const Node* fold_children(Fold& folder, const Node& node) {
  // The new children are allocated at the first change only.
  Element* rebuilt = nullptr;
  for (uint32_t i = 0; i < node.count; ++i) {
    const Element& e = node.children[i];
    const Node* folded = e.node ? folder.fold(*e.node) : nullptr;
    if (!rebuilt && folded == e.node) continue;
    if (!rebuilt) {
      rebuilt = folder.arena().make_array<Element>(node.count);
      for (uint32_t j = 0; j < i; ++j) rebuilt[j] = node.children[j];
    }
    rebuilt[i] = e.node ? Element{nullptr, folded} : e;
  }
  if (!rebuilt) return &node;
  return folder.arena().make<Node>(node.kind, node.count, rebuilt);
}

}  // namespace plome
