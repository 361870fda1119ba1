// The token builder: the runtime that output templates are written in. A template is a straight
// run of these calls with the Rust it emits in a comment above it.
#pragma once

#include <string_view>
#include <vector>

#include "arena.h"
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
  // A string literal whose value is `value`.
  void string_literal(std::string_view value, Span span = kCallSite);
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

  const std::vector<Token>& tokens() const { return tokens_; }
  std::vector<Token> take() { return std::move(tokens_); }

 private:
  void append_tree(const Node& node);
  Arena& arena_;
  std::vector<Token> tokens_;
  std::vector<size_t> open_;
};

}  // namespace plome
