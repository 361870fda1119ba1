// A rejection written as `::core::compile_error! { "..." }` invocations, which the compiler
// reports at the spans they carry.
#pragma once

#include "error.h"
#include "token_builder.h"

namespace plome {

// Appends one `::core::compile_error! { "message" }` per message, in order. The path and the
// `!` carry the message's start span, the braced literal its end span. The leading `::` and
// `core` resolve at the mixed site so that the path names the core library in every edition.
void append_compile_errors(const Error& error, TokenBuilder& out);

}  // namespace plome
