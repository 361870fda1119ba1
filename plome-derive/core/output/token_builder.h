// The token builder: the runtime that output templates are written in. A template is Rust text
// with holes, written by `write`; what a form decides (a loop over fields, a choice) lies
// between its templates.
#pragma once

#include <initializer_list>

#include "arena.h"
#include "str.h"
#include "syntax.h"
#include "syntax_build.h"
#include "token.h"
#include "vec.h"

namespace plome {

class TokenBuilder;

// What stands in a template's hole `$N`: an identifier, a lifetime, a node's tokens as written
// or finished token trees.
class Hole {
 public:
  Hole(const char* ident) : kind_(Kind::Ident), text_(ident) {}
  Hole(Str ident) : kind_(Kind::Ident), text_(ident) {}
  Hole(LifetimeText lt) : kind_(Kind::Lifetime), text_(lt.text) {}
  Hole(const Node& node) : kind_(Kind::Node), node_(&node) {}
  Hole(const Vec<Token>& trees) : kind_(Kind::Trees), trees_(&trees) {}

 private:
  friend class TokenBuilder;
  enum class Kind : uint8_t { Ident, Lifetime, Node, Trees };
  Kind kind_;
  Str text_;
  const Node* node_ = nullptr;
  const Vec<Token>* trees_ = nullptr;
};

class TokenBuilder {
 public:
  explicit TokenBuilder(Arena& arena) : arena_(arena), tokens_(arena), open_(arena) {}

  // The arena that new token texts live in.
  Arena& arena() { return arena_; }

  // Room for n tokens, so that a builder that will write a whole impl grows without copies.
  void reserve(size_t n) { tokens_.reserve(n); }

  // The tokens of `text`, Rust as the compiler tokenizes it, each with `span`: identifiers and
  // keywords, lifetimes, groups `( )` `[ ]` `{ }`, and punctuation, where characters written
  // together are joint (`::`, `->`) and each run's last character is alone, so `:: <` writes
  // `:` joint, `:` and `<` alone. `$0` to `$9` write the holes. A group may be opened by one
  // template and closed by a later one, around tokens written between them. The text must
  // outlive the builder (a string literal).
  void write(Str text, std::initializer_list<Hole> holes = {}, Span span = kCallSite);
  void write(Str text, Span span) { write(text, {}, span); }
  // A new identifier. The text must outlive the builder (a string literal or arena text).
  void ident(Str text, Span span = kCallSite);
  // Punctuation of one or more characters: each joint with the next, the last one alone.
  void punct(Str chars, Span span = kCallSite);
  // A lifetime from its full text ("'plome"): an apostrophe joint with the identifier.
  void lifetime(Str text, Span span = kCallSite);
  void lifetime(LifetimeText lt) { lifetime(lt.text); }
  // A string literal whose value is `value`.
  void string_literal(Str value, Span span = kCallSite);
  // `delim` around what `body()` writes: `out.group(Delimiter::Brace, [&] { out.ident("self"); });`
  template <class Body>
  void group(Delimiter delim, Body&& body, Span span = kCallSite) {
    open(delim, span);
    body();
    close();
  }
  // `()`, `{}`: a group with nothing inside.
  void empty_group(Delimiter delim) {
    open(delim);
    close();
  }
  // The two halves of a group, for code that copies groups token by token.
  void open(Delimiter delim, Span span = kCallSite);
  void close();
  // A copy of one token (an Open or Close opens or closes a group here as well).
  void token(const Token& token);
  // Copies of whole token trees, such as another builder's finished output: every group in
  // them is complete, so their group lengths hold here as they are.
  void append_trees(const Vec<Token>& tokens) { tokens_.append(tokens.begin(), tokens.end()); }
  // The node's tokens as written, with their own spans. The node's last punctuation is made
  // alone, since what follows it here is not what followed it in the input.
  void append(const Node& node);
  // The nodes or tokens with `separator` between each two: `T, U`, `Clone + Send`.
  void append_separated(const Vec<const Node*>& nodes, Str separator);
  void append_separated(const Vec<const Token*>& tokens, Str separator);
  // The nodes, each followed by `terminator`: `T: 'static, U: 'static,`.
  void append_terminated(const Vec<const Node*>& nodes, Str terminator);

  const Vec<Token>& tokens() const { return tokens_; }
  // The tokens written so far; the builder starts again empty.
  Vec<Token> take() {
    Vec<Token> taken = move(tokens_);
    tokens_ = Vec<Token>(arena_);
    return taken;
  }

 private:
  void append_tree(const Node& node);
  Arena& arena_;
  Vec<Token> tokens_;
  Vec<size_t> open_;
};

}  // namespace plome
