#include "syntax.h"

#include <cstring>

namespace plome {

const char* kind_name(NodeKind kind) {
  static const char* const kNames[] = {
#define PLOME_NODE(Name) #Name,
#include "syntax_kind.def"
  };
  return kNames[static_cast<size_t>(kind)];
}

const Node* Node::child(NodeKind k) const {
  for (const Element& e : *this)
    if (e.node && e.node->kind == k) return e.node;
  return nullptr;
}

const Token* Node::first_token() const {
  for (const Element& e : *this) {
    if (e.token) return e.token;
    if (const Token* t = e.node->first_token()) return t;
  }
  return nullptr;
}

const Token* Node::last_token() const {
  for (const Element* e = end(); e != begin();) {
    --e;
    if (e->token) return e->token;
    if (const Token* t = e->node->last_token()) return t;
  }
  return nullptr;
}

const Node* make_node(Arena& arena, NodeKind kind, const Element* children, size_t count) {
  Element* copy = arena.make_array<Element>(count);
  if (count) std::memcpy(static_cast<void*>(copy), children, count * sizeof(Element));
  Node* node = arena.make_array<Node>(1);
  node->kind = kind;
  node->count = static_cast<uint32_t>(count);
  node->children = copy;
  return node;
}

const Node* TreeBuilder::finish() {
  Frame frame = frames_.back();
  frames_.pop_back();
  const Node* node = make_node(arena_, frame.kind, elements_.data() + frame.start, elements_.size() - frame.start);
  elements_.resize(frame.start);
  elements_.push_back(Element{nullptr, node});
  return node;
}

const Node* deep_copy(Arena& arena, const Node& node) {
  Element* children = arena.make_array<Element>(node.count);
  for (uint32_t i = 0; i < node.count; ++i) {
    const Element& e = node.children[i];
    children[i] = e.token ? e : Element{nullptr, deep_copy(arena, *e.node)};
  }
  Node* copy = arena.make_array<Node>(1);
  copy->kind = node.kind;
  copy->count = node.count;
  copy->children = children;
  return copy;
}

namespace {

// Delimiters in Delimiter order; an invisible group dumps as ⟦ ⟧.
const char* const kOpenText[] = {"(", "{", "[", "\xE2\x9F\xA6"};
const char* const kCloseText[] = {")", "}", "]", "\xE2\x9F\xA7"};

void dump_token(const Token& t, std::string& out) {
  if (t.is_open())
    out += kOpenText[static_cast<int>(t.delim)];
  else if (t.is_close())
    out += kCloseText[static_cast<int>(t.delim)];
  else
    out.append(t.text.data(), t.text.size());
}

void dump_into(const Node& node, std::string& out) {
  out += '(';
  out += kind_name(node.kind);
  for (const Element& e : node) {
    out += ' ';
    if (e.token)
      dump_token(*e.token, out);
    else
      dump_into(*e.node, out);
  }
  out += ')';
}

}  // namespace

std::string dump(const Node& node) {
  std::string out;
  dump_into(node, out);
  return out;
}

}  // namespace plome
