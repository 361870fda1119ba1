// The generic read-only traversal of the syntax tree. `Visit` has one hook per node kind; a
// hook's default walks the node's children in order, so an override does its own test and
// then calls `walk` to go on. Tokens are not visited: the parts of the tree kept as written
// (macro bodies, attribute arguments, items in blocks) hold only tokens and are never entered.
#pragma once

#include "syntax.h"

namespace plome {

class Visit {
 public:

  // Calls the hook of the node's kind.
  void visit(const Node& node);

#define PLOME_NODE(Name) virtual void visit_##Name(const Node& node);
#include "syntax_kind.def"

 protected:
  // Not virtual: a walker is never destroyed through this base, and a virtual destructor would
  // bring a deleting destructor that needs the C++ runtime's operator delete.
  ~Visit() = default;
};

// Visits every child node of `node`, in order.
void walk(Visit& visitor, const Node& node);

}  // namespace plome
