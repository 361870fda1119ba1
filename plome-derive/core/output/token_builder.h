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

// What stands in a template's hole `$N`: an identifier, a lifetime, a copy of one token, a
// node's tokens as written, finished token trees, a string literal, or a list of nodes or
// tokens with commas.
//
// Its constructors are defined out of line: the core is compiled without optimisation, where an
// inline one is a call all the same, but is parsed by every unit that includes this header and
// emitted by every unit that uses it; and choosing among them for a list makes the compiler
// complete both kinds of list.
class Hole {
 public:
  Hole(Str ident);
  // An identifier with a span of its own, such as a binding located at its field.
  Hole(Str ident, Span span);
  Hole(LifetimeText lt);
  // A copy of the token, its span kept (the item's name, a variant's name).
  Hole(const Token& token);
  Hole(const Node& node);
  Hole(const Vec<Token>& trees);
  // A string literal whose value is `value`.
  static Hole string_literal(Str value);
  // The nodes or tokens with `,` between each two: `T, U`.
  static Hole separated(const Vec<const Node*>& nodes);
  static Hole separated(const Vec<const Token*>& tokens);
  // The nodes, each followed by `,`: `T: 'static, U: 'static,`.
  static Hole terminated(const Vec<const Node*>& nodes);

 private:
  friend class TokenBuilder;
  enum class Kind : uint8_t {
    Ident, SpannedIdent, Lifetime, Token, Node, Trees, String, SeparatedNodes, SeparatedTokens, TerminatedNodes
  };
  Hole(Kind kind, Str text);
  Hole(Kind kind, const Vec<const Node*>* nodes);
  Hole(Kind kind, const Vec<const Token*>* tokens);
  Kind kind_;
  Span span_ = kCallSite;  // SpannedIdent only
  // What the kind says the hole holds.
  union {
    Str text_;
    const Token* token_;
    const Node* node_;
    const Vec<Token>* trees_;
    const Vec<const Node*>* nodes_;
    const Vec<const Token*>* tokens_;
  };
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
  // `:` joint, `:` and `<` alone. `$0` to `$9` write the holes: their new identifiers, lifetimes
  // and string literals with `span` (a spanned identifier with its own), copied tokens, nodes and
  // trees with the spans they carry, list commas at the call site. A group may be opened by one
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
  // The two halves of a group, for code that copies groups token by token.
  void open(Delimiter delim, Span span = kCallSite);
  void close();
  // A copy of one token (an Open or Close opens or closes a group here as well).
  void token(const Token& token);
  // The node's tokens as written, with their own spans. The node's last punctuation is made
  // alone, since what follows it here is not what followed it in the input.
  void append(const Node& node);

  const Vec<Token>& tokens() const { return tokens_; }
  // The tokens written so far; the builder starts again empty.
  Vec<Token> take() {
    Vec<Token> taken = move(tokens_);
    tokens_ = Vec<Token>(arena_);
    return taken;
  }

 private:
  // What the holes write, one for each kind of Hole.
  // A string literal whose value is `value`.
  void string_literal(Str value, Span span);
  // Copies of whole token trees, such as another builder's finished output: every group in
  // them is complete, so their group lengths hold here as they are.
  void append_trees(const Vec<Token>& tokens) { tokens_.append(tokens.begin(), tokens.end()); }
  // The nodes or tokens with `separator` between each two: `T, U`.
  void append_separated(const Vec<const Node*>& nodes, Str separator);
  void append_separated(const Vec<const Token*>& tokens, Str separator);
  // The nodes, each followed by `terminator`: `T: 'static, U: 'static,`.
  void append_terminated(const Vec<const Node*>& nodes, Str terminator);
  void append_tree(const Node& node);
  Arena& arena_;
  Vec<Token> tokens_;
  Vec<size_t> open_;
};

}  // namespace plome
