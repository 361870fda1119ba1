// The syntax tree: one generic node type whose kind says what it is and whose children are the
// node's tokens and sub-nodes in source order. Rendering a node as written is emitting its
// tokens in order; the typed views over it (syntax_view.h) find the parts other code reads.
// Nodes are immutable once built and live in an Arena.
#pragma once

#include <stdint.h>

#include "arena.h"
#include "token.h"
#include "vec.h"

namespace plome {

enum class NodeKind : uint8_t {
#define PLOME_NODE(Name, Layout) Name,
#include "syntax_kind.def"
};

constexpr size_t kNodeKindCount = 0
#define PLOME_NODE(Name, Layout) +1
#include "syntax_kind.def"
    ;

struct Node;

// One child of a node: exactly one of `token` and `node` is set.
struct Element {
  const Token* token = nullptr;
  const Node* node = nullptr;
};

struct Node {
  NodeKind kind;
  uint32_t count = 0;
  const Element* children = nullptr;

  // Defined in syntax.cc, as are the TreeBuilder's steps: both halves of the build call them.
  const Element* begin() const;
  const Element* end() const;
  bool is(NodeKind k) const;

  // The first child node of the given kind, or nullptr.
  const Node* child(NodeKind k) const;
  // The first token of the node's rendering (searching into sub-nodes), or nullptr.
  const Token* first_token() const;
};

// Builds nodes bottom-up. Children go onto one shared stack; finishing a node moves its
// children into the arena. A checkpoint lets a parser wrap what it already built (the left
// operand of a binary expression) in a node it only now knows it needs.
class TreeBuilder {
 public:
  explicit TreeBuilder(Arena& arena) : arena_(arena), elements_(arena), frames_(arena) {}

  // Room for n elements and the usual depth of nodes.
  void reserve(size_t n) {
    elements_.reserve(n);
    frames_.reserve(32);
  }

  using Checkpoint = size_t;
  Checkpoint checkpoint() const;

  void start(NodeKind kind);
  void start_at(Checkpoint at, NodeKind kind);
  void token(const Token* token) { elements_.push_back(Element{token, nullptr}); }
  void node(const Node* node) { elements_.push_back(Element{nullptr, node}); }
  // Closes the innermost open node and appends it to its parent; returns it.
  const Node* finish();

 private:
  struct Frame {
    NodeKind kind;
    size_t start;
  };
  Arena& arena_;
  Vec<Element> elements_;
  Vec<Frame> frames_;
};

// A node with the given children, allocated in the arena.
const Node* make_node(Arena& arena, NodeKind kind, const Element* children, size_t count);

}  // namespace plome
