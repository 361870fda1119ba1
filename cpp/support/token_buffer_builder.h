// Builds a TokenBuffer one token at a time, the way the test lexer and the tests make their
// input; the derive itself receives its whole buffer at once from the compiler's records.
#pragma once

#include <string_view>
#include <vector>

#include "token_buffer.h"

namespace plome {

class TokenBufferBuilder {
 public:
  // Appends a token whose text is copied into the buffer's own storage. Both push functions
  // classify the token, as the bridge does with the compiler's records.
  void push_owned(Token token, std::string_view text);
  // Appends a token with its own text (which must outlive the buffer).
  void push(Token token);
  // Opens a group; close_group() must follow after its contents. The Close token carries the
  // Open's span, as in the compiler's input.
  void open_group(Delimiter delim, Span span);
  void close_group();

  size_t size() const { return tokens_.size(); }

  // The buffer, once all tokens are in: texts stored with push_owned get their final addresses.
  TokenBuffer finish();

 private:
  struct OwnedText {
    size_t token, offset, len;
  };
  std::vector<Token> tokens_;
  std::vector<size_t> open_stack_;
  std::vector<char> storage_;
  std::vector<OwnedText> owned_;
};

}  // namespace plome
