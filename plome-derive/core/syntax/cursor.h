// The cursor that walks a flat token stream without copying.
#pragma once

#include <stddef.h>

#include "token.h"

namespace plome {

// A position inside one level of a token stream: `pos` walks towards `end`, which is the Close
// of the enclosing group or the end of the stream. Trivially copyable.
struct Cursor {
  const Token* pos = nullptr;
  const Token* end = nullptr;

  // The whole of a stream held in any container of contiguous tokens.
  template <class Tokens>
  static Cursor over(const Tokens& tokens) {
    return Cursor{tokens.data(), tokens.data() + tokens.size()};
  }

  // Defined in cursor.cc, like the rest: both halves of the build call them.
  bool eof() const;
  // The current token, or nullptr at the end of this level.
  const Token* peek() const;
  // The token n steps ahead at this level (a group counts as one step), or nullptr.
  const Token* peek(size_t n) const;
  // The cursor after the current token tree (a whole group for an Open).
  Cursor next() const;
  // The cursor over the contents of the group that `open` opens.
  static Cursor inside(const Token& open);
  // Lookahead through the invisible groups that macro_rules! puts around a fragment: the
  // cursor inside every one that opens here (`⟦⟦3⟧⟧` shows `3`), or this one where none does.
  // The parse itself still takes each group as a node of its own.
  Cursor through_invisible() const;

 private:
  const Token* peek_ahead(size_t n) const;
};

}  // namespace plome
