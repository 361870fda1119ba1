// The generic rebuilding traversal of the syntax tree. `Fold` has one hook per node kind,
// returning the node that stands in the place of its argument; a hook's default folds the
// node's children and rebuilds it from them. Nodes never change, so a node whose children all
// come back unchanged is returned itself instead of a copy, and the argument of a fold is never
// altered. Like `Visit`, it does not enter the parts of the tree kept as tokens.
#pragma once

#include "arena.h"
#include "syntax.h"

namespace plome {

class Fold {
 public:
  explicit Fold(Arena& arena) : arena_(arena) {}

  // Calls the hook of the node's kind.
  const Node* fold(const Node& node);

#define PLOME_NODE(Name) virtual const Node* fold_##Name(const Node& node);
#include "syntax_kind.def"

  Arena& arena() { return arena_; }

 protected:
  // Not virtual: a folder is never destroyed through this base, and a virtual destructor would
  // bring a deleting destructor that needs the C++ runtime's operator delete.
  ~Fold() = default;

 private:
  Arena& arena_;
};

// Folds every child node of `node` in order; the node itself when none of them changed,
// otherwise a new node of the same kind holding the folded children.
const Node* fold_children(Fold& folder, const Node& node);

}  // namespace plome
