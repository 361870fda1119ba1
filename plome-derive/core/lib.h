// The derive's entry and its generator.
#pragma once

#include "arena.h"
#include "cursor.h"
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
};

// The entry: parses the item; a parse failure becomes compile-error tokens, anything else goes
// to the generator.
Expansion plomeable_derive(Arena& arena, Cursor input);

// The generator: the analysis, the choice of form, and the chosen form's tokens.
Expansion plomeable_derive_impl(Arena& arena, const Node& item);

}  // namespace plome
