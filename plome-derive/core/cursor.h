// An owned token stream and the cursor that walks it without copying.
#pragma once

#include "vec.h"

#include "token.h"

namespace plome {

// Tokens plus the storage their texts may point into. Tokens may also point at texts that
// outlive the buffer (string literals, the caller's input blob).
class TokenBuffer {
 public:
  TokenBuffer() = default;
  // Takes tokens whose groups already know their lengths and whose texts point into `storage`
  // or outlive the buffer. Moving a vector keeps the address its elements live at.
  explicit TokenBuffer(Vec<Token> tokens, Vec<char> storage = {})
      : tokens_(move(tokens)), storage_(move(storage)) {}
  TokenBuffer(const TokenBuffer&) = delete;
  TokenBuffer& operator=(const TokenBuffer&) = delete;
  TokenBuffer(TokenBuffer&&) = default;
  TokenBuffer& operator=(TokenBuffer&&) = default;

  const Vec<Token>& tokens() const { return tokens_; }
  size_t size() const { return tokens_.size(); }
  const Token* begin() const { return tokens_.data(); }
  const Token* end() const { return tokens_.data() + tokens_.size(); }

 private:
  Vec<Token> tokens_;
  Vec<char> storage_;
};

// A position inside one level of a token stream: `pos` walks towards `end`, which is the Close
// of the enclosing group or the end of the buffer. Trivially copyable.
struct Cursor {
  const Token* pos = nullptr;
  const Token* end = nullptr;

  static Cursor over(const TokenBuffer& buffer) { return Cursor{buffer.begin(), buffer.end()}; }

  bool eof() const { return pos == end; }
  // The current token, or nullptr at the end of this level.
  const Token* peek() const { return pos == end ? nullptr : pos; }
  // The token n steps ahead at this level (a group counts as one step), or nullptr.
  const Token* peek(size_t n) const { return n == 0 ? peek() : peek_ahead(n); }
  // The cursor after the current token tree (a whole group for an Open).
  Cursor next() const;
  // For a cursor on an Open: the cursor over the group's contents.
  Cursor inside() const { return Cursor{pos + 1, pos + pos->group_len}; }

 private:
  const Token* peek_ahead(size_t n) const;
};

}  // namespace plome
