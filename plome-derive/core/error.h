// The error value of a rejection that reaches the user as compile errors, and its conversion
// into `::core::compile_error! { "..." }` invocations.
#pragma once

#include "arena.h"
#include "str.h"
#include "token.h"
#include "vec.h"

namespace plome {

class TokenBuilder;

// The text is a literal or arena text: an Error lives no longer than the invocation's arena.
struct ErrorMessage {
  Str text;
  Span start = kCallSite;
  Span end = kCallSite;
};

struct Error {
  explicit Error(Arena& arena) : messages(arena) {}

  Vec<ErrorMessage> messages;  // at least one in a rejection

  static Error at(Arena& arena, Span span, Str text) {
    Error error(arena);
    error.messages.push_back(ErrorMessage{text, span, span});
    return error;
  }
};

// Appends one `::core::compile_error! { "message" }` per message, in order. The path and the
// `!` carry the message's start span, the braced literal its end span. The leading `::` and
// `core` resolve at the mixed site so that the path names the core library in every edition.
void append_compile_errors(const Error& error, TokenBuilder& out);

}  // namespace plome
