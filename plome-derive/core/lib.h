// The derive's entry: the item's tokens in, the expansion out.
#pragma once

#include "arena.h"
#include "cursor.h"
#include "failure.h"
#include "vec.h"

namespace plome {

// What one invocation hands back. Expanded, the output tokens. Rejected, the tokens are the
// error's compile-error invocations, and the failure holds the error itself, so that tools read
// it without parsing the tokens back. Panicked, no tokens, and the failure holds the message
// that the Rust side raises. Token texts and messages are literals or live in the arena.
struct Expansion {
  Vec<Token> tokens;
  Failure failure;
};

// The expansion of a failed invocation: a rejection's compile-error invocations, or nothing.
Expansion failed_expansion(Arena& arena, Failure failure);

// The entry: parses the item; a parse failure is rejected with the parser's error, anything
// else goes to the generator.
Expansion plomeable_derive(Arena& arena, Cursor input);

}  // namespace plome
