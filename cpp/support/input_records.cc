/*
 * Flattens a token buffer into one record per token, in order, with all token texts joined in a
 * single string that the records point into by offset and length.
 */
#include "input_records.h"

namespace plome {

InputRecords input_records(const TokenBuffer& input) {
  InputRecords out;
  out.records.reserve(input.tokens().size());
  for (const Token& t : input.tokens()) {
    PlomeInToken r{};
    // Taken before the append: texts `ab` and `c` get offsets 0 and 2.
    r.text_offset = static_cast<uint32_t>(out.text.size());
    r.text_len = static_cast<uint32_t>(t.text.size());
    out.text.append(t.text.data(), t.text.size());
    switch (t.kind) {
      case TokenKind::Ident: r.kind = PLOME_IDENT; break;
      case TokenKind::Literal: r.kind = PLOME_LITERAL; break;
      case TokenKind::Punct:
        r.kind = PLOME_PUNCT;
        r.flag = t.joint() ? PLOME_SPACING_JOINT : PLOME_SPACING_ALONE;
        break;
      case TokenKind::Open:
        r.kind = PLOME_OPEN;
        r.flag = static_cast<uint8_t>(t.delim);
        break;
      // The flag stays zero from the initialization; only Open records carry the delimiter.
      case TokenKind::Close: r.kind = PLOME_CLOSE; break;
    }
    out.records.push_back(r);
  }
  return out;
}

}  // namespace plome
