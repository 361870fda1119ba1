// The generic read-only traversal of the syntax tree. Every node enters through `walk`, which
// hands the three kinds the field type checker looks at (lifetimes, path types and `for<..>`
// binders) to their hooks and walks every other node's children in order. A hook's default
// walks the node's children, so an override does its own test and then calls `walk_children`.
// Tokens are not visited: the parts of the tree kept as written (macro bodies, attribute
// arguments, items in blocks) hold only tokens and are never entered.
#pragma once

#include "syntax.h"

namespace plome {

class Walker {
 public:
  // Calls the hook of the node's kind, if it has one; otherwise walks the node's children.
  // Overriding it sees every node of the walk.
  virtual void walk(const Node& node);

  // Each walks the node's children (in walk.cc, as every walker's table points at them).
  virtual void visit_lifetime(const Node& lifetime);
  virtual void visit_path_type(const Node& path_type);
  virtual void visit_for_binder(const Node& binder);

  // Walks every child node of `node`, in order.
  void walk_children(const Node& node);

 protected:
  // Not virtual: a walker is never destroyed through this base, and a virtual destructor would
  // bring a deleting destructor that needs the C++ runtime's operator delete.
  ~Walker() = default;
};

}  // namespace plome
