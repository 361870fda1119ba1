// A read-only view of contiguous tokens, whoever holds them (the core's Vec, a std::vector, a
// TokenBuffer), so that test and tool helpers take any of them.
#pragma once

#include <cstddef>

#include "token.h"

namespace plome {

class TokenSpan {
 public:
  TokenSpan(const Token* first, size_t count) : first_(first), count_(count) {}
  template <class Tokens>
  TokenSpan(const Tokens& tokens) : first_(tokens.data()), count_(tokens.size()) {}

  const Token* data() const { return first_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Token* begin() const { return first_; }
  const Token* end() const { return first_ + count_; }
  const Token& operator[](size_t i) const { return first_[i]; }
  const Token& back() const { return first_[count_ - 1]; }

 private:
  const Token* first_;
  size_t count_;
};

}  // namespace plome
