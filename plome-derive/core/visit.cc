/*
 * Sends a node to the hook of its kind through cases generated from syntax_kind.def; walk passes
 * child nodes back to visit.
 */
#include "visit.h"

namespace plome {

void Visit::visit(const Node& node) {
  switch (node.kind) {
#define PLOME_NODE(Name)  \
  case NodeKind::Name:    \
    visit_##Name(node);   \
    return;
#include "syntax_kind.def"
  }
}

#define PLOME_NODE(Name) \
  void Visit::visit_##Name(const Node& node) { walk(*this, node); }
#include "syntax_kind.def"

void walk(Visit& visitor, const Node& node) {
  for (const Element& e : node)
    if (e.node) visitor.visit(*e.node);
}

}  // namespace plome
