// What one invocation of the derive hands back.
#pragma once

#include "arena.h"
#include "failure.h"
#include "token.h"
#include "vec.h"

namespace plome {

// Expanded, the output tokens. Rejected, the tokens are the error's compile-error invocations,
// and the failure holds the error itself, so that tools read it without parsing the tokens back.
// Panicked, no tokens, and the failure holds the message that the Rust side raises. Token texts
// and messages are literals or live in the arena.
struct Expansion {
  Vec<Token> tokens;
  Failure failure;
};

// The expansion of a failed invocation: a rejection's compile-error invocations, or nothing.
Expansion failed_expansion(Arena& arena, Failure failure);

}  // namespace plome
