// The error value of a rejection that reaches the user as compile errors (compile_errors.h
// writes them).
#pragma once

#include "arena.h"
#include "str.h"
#include "token.h"
#include "vec.h"

namespace plome {

// The text is a literal or arena text: an Error lives no longer than the invocation's arena.
struct ErrorMessage {
  Str text;
  Span start = kCallSite;
  Span end = kCallSite;
};

struct Error {
  // Defined in failure.cc: both halves of the build make errors.
  explicit Error(Arena& arena);

  Vec<ErrorMessage> messages;  // at least one in a rejection

  static Error at(Arena& arena, Span span, Str text);
};

}  // namespace plome
