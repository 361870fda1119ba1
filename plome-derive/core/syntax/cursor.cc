#include "cursor.h"

namespace plome {

const Token* Cursor::peek_ahead(size_t n) const {
  Cursor c = *this;
  for (; n > 0 && !c.eof(); --n) c = c.next();
  return c.peek();
}

Cursor Cursor::through_invisible() const {
  Cursor c = *this;
  while (!c.eof() && c.pos->is_open(Delimiter::None)) c = inside(*c.pos);
  return c;
}

Cursor Cursor::next() const {
  if (pos == end) return *this;
  return Cursor{pos->is_open() ? pos + pos->group_len + 1 : pos + 1, end};
}

}  // namespace plome
