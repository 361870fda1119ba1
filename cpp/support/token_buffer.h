// An owned token stream for tests and tools: the tokens plus the storage their texts may point
// into. The derive itself owns no buffer: its input tokens live in the invocation's arena.
#pragma once

#include <vector>

#include "cursor.h"
#include "token.h"

namespace plome {

// Tokens may also point at texts that outlive the buffer (string literals, a source text).
class TokenBuffer {
 public:
  TokenBuffer() = default;
  // Takes tokens whose groups already know their lengths and whose texts point into `storage`
  // or outlive the buffer. Moving a vector keeps the address its elements live at.
  explicit TokenBuffer(std::vector<Token> tokens, std::vector<char> storage = {})
      : tokens_(std::move(tokens)), storage_(std::move(storage)) {}
  TokenBuffer(const TokenBuffer&) = delete;
  TokenBuffer& operator=(const TokenBuffer&) = delete;
  TokenBuffer(TokenBuffer&&) = default;
  TokenBuffer& operator=(TokenBuffer&&) = default;

  const std::vector<Token>& tokens() const { return tokens_; }
  size_t size() const { return tokens_.size(); }
  const Token* data() const { return tokens_.data(); }
  const Token* begin() const { return tokens_.data(); }
  const Token* end() const { return tokens_.data() + tokens_.size(); }

 private:
  std::vector<Token> tokens_;
  std::vector<char> storage_;
};

}  // namespace plome
