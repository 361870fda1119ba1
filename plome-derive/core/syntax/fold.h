// The generic rebuilding traversal of the syntax tree. Every node enters through `fold`, which
// returns the node that stands in its place: lifetimes go to their hook, the one kind the
// lifetime folder changes, and every other node is rebuilt from its folded children. Nodes
// never change, so a node whose children all come back unchanged is returned itself instead of
// a copy, and the argument of a fold is never altered. Like `Walker`, it does not enter the
// parts of the tree kept as tokens.
#pragma once

#include "arena.h"
#include "syntax.h"

namespace plome {

class Folder {
 public:
  // Defined in fold.cc, as are the lifetime hook's default and arena(): folders are made in
  // both halves of the build, which would each compile a copy of their own.
  explicit Folder(Arena& arena);

  // Calls the lifetime hook for a lifetime; otherwise folds the node's children. Overriding
  // it sees every node of the fold.
  virtual const Node* fold(const Node& node);

  // Folds the lifetime's children.
  virtual const Node* fold_lifetime(const Node& lifetime);

  // Folds every child node of `node` in order; the node itself when none of them changed,
  // otherwise a new node of the same kind holding the folded children.
  const Node* fold_children(const Node& node);

  Arena& arena();

 protected:
  // Not virtual: a folder is never destroyed through this base, and a virtual destructor would
  // bring a deleting destructor that needs the C++ runtime's operator delete.
  ~Folder() = default;

 private:
  Arena& arena_;
};

}  // namespace plome
