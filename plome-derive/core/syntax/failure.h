// How one invocation fails, when it does: a single sink that every step which can fail is
// handed by reference. A failing step records here why, and returns a result that its caller
// must look at; the first failure recorded is the one the invocation reports.
#pragma once

#include <stdint.h>

#include "arena.h"
#include "error.h"
#include "str.h"

namespace plome {

class Failure {
 public:
  // The error of a rejection lives in `arena`.
  explicit Failure(Arena& arena);

  // The item is refused with compile errors, which are then the whole output: a parse error,
  // or an item that no form can serve. Returns false, for `return failure.reject(..);`.
  bool reject(Error error);
  // The invocation stops and the Rust side panics with the message: a union, or an internal
  // consistency failure that well-formed input cannot reach. The text is a literal or arena
  // text. Returns false, like reject.
  bool panic(Str message);

  bool failed() const;
  bool rejected() const { return kind_ == Kind::Rejection; }
  bool panicked() const { return kind_ == Kind::Panic; }
  // The error of a rejection; without messages otherwise.
  const Error& rejection() const { return rejection_; }
  // The message of a panic; empty otherwise.
  Str panic_message() const { return panic_; }

 private:
  enum class Kind : uint8_t { None, Rejection, Panic };
  Kind kind_ = Kind::None;
  Error rejection_;
  Str panic_;
};

}  // namespace plome
