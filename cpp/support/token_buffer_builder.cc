/*
 * Collects tokens one by one and moves them into a TokenBuffer, with a stack of open positions to
 * pair up groups. Close each group before finish, which comes last and sets the owned texts.
 */
#include "token_buffer_builder.h"

#include "keywords.h"

namespace plome {

void TokenBufferBuilder::push_owned(Token token, std::string_view text) {
  owned_.push_back(OwnedText{tokens_.size(), storage_.size(), text.size()});
  storage_.insert(storage_.end(), text.begin(), text.end());
  // The caller's text serves only for classify. The token then drops it, because storage_ may
  // still move as it grows.
  token.text = text;
  classify(token);
  token.text = std::string_view();
  tokens_.push_back(token);
}

void TokenBufferBuilder::push(Token token) {
  classify(token);
  tokens_.push_back(token);
}

void TokenBufferBuilder::open_group(Delimiter delim, Span span) {
  open_stack_.push_back(tokens_.size());
  Token open;
  open.kind = TokenKind::Open;
  open.delim = delim;
  open.span = span;
  tokens_.push_back(open);
}

void TokenBufferBuilder::close_group() {
  // Needs an open group, since back() on an empty stack is undefined.
  size_t open_index = open_stack_.back();
  open_stack_.pop_back();
  Token close = close_group_of(tokens_[open_index], tokens_.size() - open_index);
  tokens_.push_back(close);
}

TokenBuffer TokenBufferBuilder::finish() {
  for (const OwnedText& t : owned_) tokens_[t.token].text = std::string_view(storage_.data() + t.offset, t.len);
  owned_.clear();
  open_stack_.clear();
  return TokenBuffer(std::move(tokens_), std::move(storage_));
}

}  // namespace plome
