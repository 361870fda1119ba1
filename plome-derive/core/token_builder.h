// The token builder: the runtime that output templates are written in. A template is a run of
// these calls whose nesting is that of the Rust it emits: `group` writes a delimited group
// around what its body writes, so that every group is closed by construction.
#pragma once

#include <string_view>
#include <vector>

#include "arena.h"
#include "lifetimes.h"
#include "syntax.h"
#include "token.h"

namespace plome {

class TokenBuilder {
 public:
  explicit TokenBuilder(Arena& arena) : arena_(arena) {}

  // The arena that new token texts live in.
  Arena& arena() { return arena_; }

  // Room for n tokens, so that a builder that will write a whole impl grows without copies.
  void reserve(size_t n) { tokens_.reserve(n); }

  // A new identifier. The text must outlive the builder (a string literal or arena text).
  void ident(std::string_view text, Span span = kCallSite);
  // Punctuation of one or more characters: each joint with the next, the last one alone.
  void punct(std::string_view chars, Span span = kCallSite);
  // A lifetime from its full text ("'plome"): an apostrophe joint with the identifier.
  void lifetime(std::string_view text, Span span = kCallSite);
  void lifetime(LifetimeText lt) { lifetime(lt.text, lt.span); }
  // A string literal whose value is `value`.
  void string_literal(std::string_view value, Span span = kCallSite);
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
  void append_trees(const std::vector<Token>& tokens) { tokens_.insert(tokens_.end(), tokens.begin(), tokens.end()); }
  // The node's tokens as written, with their own spans. The node's last punctuation is made
  // alone, since what follows it here is not what followed it in the input.
  void append(const Node& node);
  // The nodes or tokens with `separator` between each two: `T, U`, `Clone + Send`.
  void append_separated(const std::vector<const Node*>& nodes, std::string_view separator);
  void append_separated(const std::vector<const Token*>& tokens, std::string_view separator);
  // The nodes, each followed by `terminator`: `T: 'static, U: 'static,`.
  void append_terminated(const std::vector<const Node*>& nodes, std::string_view terminator);

  const std::vector<Token>& tokens() const { return tokens_; }
  std::vector<Token> take() { return std::move(tokens_); }

 private:
  void append_tree(const Node& node);
  Arena& arena_;
  std::vector<Token> tokens_;
  std::vector<size_t> open_;
};

}  // namespace plome
