/*
 * Tests a token's kind before reading the tag byte, since that byte holds a keyword number in an
 * identifier and a character in punctuation.
 */
#include "token.h"

namespace plome {

bool Token::is_ident() const { return kind == TokenKind::Ident; }
bool Token::is_ident(Str word) const { return kind == TokenKind::Ident && text == word; }
bool Token::is(Keyword word) const { return kind == TokenKind::Ident && tag == static_cast<uint8_t>(word); }
Keyword Token::keyword() const { return kind == TokenKind::Ident ? static_cast<Keyword>(tag) : Keyword::None; }
bool Token::is_punct() const { return kind == TokenKind::Punct; }
bool Token::is_punct(char c) const { return kind == TokenKind::Punct && tag == static_cast<uint8_t>(c); }
char Token::punct() const { return kind == TokenKind::Punct ? static_cast<char>(tag) : '\0'; }
bool Token::is_literal() const { return kind == TokenKind::Literal; }
bool Token::is_open() const { return kind == TokenKind::Open; }
bool Token::is_open(Delimiter d) const { return kind == TokenKind::Open && delim == d; }
bool Token::is_close() const { return kind == TokenKind::Close; }
bool Token::joint() const { return spacing == Spacing::Joint; }

// The size test guards the indexing and requires at least one character after the prefix: `r#type`
// gives `type`, while a bare `r#` comes back unchanged.
Str unraw(Str ident) {
  return ident.size() > 2 && ident[0] == 'r' && ident[1] == '#' ? ident.substr(2) : ident;
}

}  // namespace plome
