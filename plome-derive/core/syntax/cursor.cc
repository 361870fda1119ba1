#include "cursor.h"

namespace plome {

bool Cursor::eof() const { return pos == end; }

const Token* Cursor::peek() const { return pos == end ? nullptr : pos; }

const Token* Cursor::peek(size_t n) const { return n == 0 ? peek() : peek_ahead(n); }

Cursor Cursor::inside(const Token& open) { return Cursor{&open + 1, &open + open.group_len}; }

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
