/*
 * Turns a syntax tree into one line of text by a depth-first walk: each node writes its kind's
 * name in parentheses, followed by its children in order, tokens by their text and nodes by
 * recursion.
 */
#include "syntax_dump.h"

namespace plome {

// The table follows the order of syntax_kind.def, so the index is right only while NodeKind
// numbers its kinds in that order from zero.
const char* kind_name(NodeKind kind) {
  static const char* const kNames[] = {
#define PLOME_NODE(Name, Layout) #Name,
#include "syntax_kind.def"
  };
  return kNames[static_cast<size_t>(kind)];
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
