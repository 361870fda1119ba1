// An owned token stream and the cursor that walks it without copying.
#pragma once

#include <vector>

#include "token.h"

namespace plome {

// Tokens plus the storage their texts point into. Tokens may also point at texts that outlive
// the buffer (string literals, the caller's input blob).
class TokenBuffer {
 public:
  TokenBuffer() = default;
  // Takes tokens whose texts outlive the buffer and whose groups already know their lengths.
  explicit TokenBuffer(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
  TokenBuffer(const TokenBuffer&) = delete;
  TokenBuffer& operator=(const TokenBuffer&) = delete;
  TokenBuffer(TokenBuffer&&) = default;
  TokenBuffer& operator=(TokenBuffer&&) = default;

  // Appends a token whose text is copied into the buffer's own storage.
  void push_owned(Token token, std::string_view text);
  // Appends a token as it is (its text must outlive the buffer).
  void push(const Token& token) { tokens_.push_back(token); }
  // Opens a group; close_group() must follow after its contents.
  void open_group(Delimiter delim, Span span);
  void close_group();

  const std::vector<Token>& tokens() const { return tokens_; }
  size_t size() const { return tokens_.size(); }
  const Token* begin() const { return tokens_.data(); }
  const Token* end() const { return tokens_.data() + tokens_.size(); }

  // Call once all tokens are in: texts stored with push_owned get their final addresses.
  void finish();

 private:
  struct OwnedText {
    size_t token, offset, len;
  };
  std::vector<Token> tokens_;
  std::vector<size_t> open_stack_;
  // A vector, not a string: moving it keeps the address that finished tokens point into.
  std::vector<char> storage_;
  std::vector<OwnedText> owned_;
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
