// The derive's entry and its generator.
#pragma once

#include "arena.h"
#include "cursor.h"
#include "error.h"
#include "opt.h"
#include "str.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

// What one invocation hands back: the output tokens, or the message of a panic (a union, or an
// internal consistency failure), which the Rust side raises. The tokens and their texts live in
// the invocation's arena, and so does the message unless it is a string literal.
struct Expansion {
  Vec<Token> tokens;
  Opt<Str> panic;
  // When the item is rejected, the error whose compile-error invocations are the tokens: tools
  // read the failure from here instead of from the tokens. Empty otherwise.
  Error rejection;
};

// The expansion of a rejection: the error's compile-error invocations, and the error itself.
Expansion rejected(Arena& arena, Error error);

// The entry: parses the item; a parse failure becomes compile-error tokens, anything else goes
// to the generator.
Expansion plomeable_derive(Arena& arena, Cursor input);

// The generator: the analysis, the choice of form, and the chosen form's tokens.
Expansion plomeable_derive_impl(Arena& arena, const Node& item);

}  // namespace plome
