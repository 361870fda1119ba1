/*
 * Picks a bit mask by the token's kind, then tests the bit given by its tag or delimiter.
 */
#include "token_set.h"

namespace plome {

bool TokenSet::contains(const Token& t) const {
  switch (t.kind) {
    case TokenKind::Ident: return (words_ >> t.tag) & 1;
    // `|` is 124: word 1, bit 60.
    case TokenKind::Punct: return (puncts_[(t.tag >> 6) & 1] >> (t.tag & 63)) & 1;
    case TokenKind::Open: return (others_ >> static_cast<uint8_t>(t.delim)) & 1;
    case TokenKind::Literal: return others_ & kLiteralBit;
    case TokenKind::Close: break;
  }
  return false;
}

bool TokenSet::contains(const Token* t) const { return t && contains(*t); }

}  // namespace plome
