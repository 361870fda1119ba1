/*
 * Recurses depth first: walk picks a hook by node kind, the default hooks go on to walk_children,
 * and that calls the virtual walk for each child node, so overrides take effect at every depth.
 */
#include "walk.h"

namespace plome {

void Walker::visit_lifetime(const Node& lifetime) { walk_children(lifetime); }
void Walker::visit_path_type(const Node& path_type) { walk_children(path_type); }
void Walker::visit_for_binder(const Node& binder) { walk_children(binder); }

void Walker::walk(const Node& node) {
  switch (node.kind) {
    case NodeKind::Lifetime:
      return visit_lifetime(node);
    case NodeKind::PathType:
      return visit_path_type(node);
    case NodeKind::ForBinder:
      return visit_for_binder(node);
    default:
      return walk_children(node);
  }
}

void Walker::walk_children(const Node& node) {
  for (const Element& e : node)
    if (e.node) walk(*e.node);
}

}  // namespace plome
