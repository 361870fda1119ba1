/*
 * Appends tokens to one flat array and keeps a stack of the positions of groups still open.
 * Opening pushes a position; closing pops it and fills in that group's length, so the two must
 * pair up. Copied nodes take the same path, which computes their group lengths afresh.
 */
#include "token_builder.h"

#include <string>

namespace plome {

namespace {

Token make(TokenKind kind, std::string_view text, Span span) {
  Token t;
  t.kind = kind;
  t.text = text;
  t.span = span;
  return t;
}

}  // namespace

void TokenBuilder::ident(std::string_view text, Span span) { tokens_.push_back(make(TokenKind::Ident, text, span)); }

void TokenBuilder::ident_copy(std::string_view text, Span span) { ident(arena_.copy_text(text), span); }

// `::` becomes two tokens, the first joint and the second alone.
void TokenBuilder::punct(std::string_view chars, Span span) {
  for (size_t i = 0; i < chars.size(); ++i) {
    Token t = make(TokenKind::Punct, chars.substr(i, 1), span);
    t.spacing = i + 1 < chars.size() ? Spacing::Joint : Spacing::Alone;
    tokens_.push_back(t);
  }
}

void TokenBuilder::lifetime(std::string_view text, Span span) {
  Token apostrophe = make(TokenKind::Punct, "'", span);
  apostrophe.spacing = Spacing::Joint;
  tokens_.push_back(apostrophe);
  ident(text.substr(1), span);
}

void TokenBuilder::string_literal(std::string_view value, Span span) {
  std::string text = "\"";
  for (char c : value) {
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      case '\0': text += "\\0"; break;
      default: text += c;
    }
  }
  text += '"';
  // The escaped text is a local string, so the token must refer to an arena copy that outlives
  // this call.
  tokens_.push_back(make(TokenKind::Literal, arena_.copy_text(text), span));
}

void TokenBuilder::open(Delimiter delim, Span span) {
  Token t = make(TokenKind::Open, std::string_view(), span);
  t.delim = delim;
  open_.push_back(tokens_.size());
  tokens_.push_back(t);
}

void TokenBuilder::close() {
  size_t at = open_.back();
  open_.pop_back();
  Token t = tokens_[at];
  t.kind = TokenKind::Close;
  // With the Open at 3 and two tokens inside, the size is 6 and the length 3, which puts the Close
  // at 6.
  tokens_[at].group_len = static_cast<uint32_t>(tokens_.size() - at);
  tokens_.push_back(t);
}

void TokenBuilder::token(const Token& token) {
  if (token.is_open()) {
    open(token.delim, token.span);
    // open() takes no source, so it is set on the token just pushed.
    tokens_.back().source = token.source;
  } else if (token.is_close()) {
    close();
  } else {
    tokens_.push_back(token);
  }
}

void TokenBuilder::append(const Node& node) {
  size_t before = tokens_.size();
  append_tree(node);
  // The size check keeps an empty node from changing punctuation that was written before it.
  if (tokens_.size() > before && tokens_.back().is_punct()) tokens_.back().spacing = Spacing::Alone;
}

void TokenBuilder::append_tree(const Node& node) {
  for (const Element& e : node) {
    if (e.token)
      token(*e.token);
    else
      append_tree(*e.node);
  }
}

}  // namespace plome
