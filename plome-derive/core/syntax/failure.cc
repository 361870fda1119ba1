/*
 * Keeps the first failure only: once kind_ leaves None, later reject and panic calls change
 * nothing and still return false, so a step may report its failure without asking failed() first.
 */
#include "failure.h"

#include "move.h"

namespace plome {

Error::Error(Arena& arena) : messages(arena) {}

Error Error::at(Arena& arena, Span span, Str text) {
  Error error(arena);
  error.messages.push_back(ErrorMessage{text, span, span});
  return error;
}

Failure::Failure(Arena& arena) : rejection_(arena) {}

bool Failure::failed() const { return kind_ != Kind::None; }

bool Failure::reject(Error error) {
  if (failed()) return false;
  kind_ = Kind::Rejection;
  rejection_ = move(error);
  return false;
}

bool Failure::panic(Str message) {
  if (failed()) return false;
  kind_ = Kind::Panic;
  panic_ = message;
  return false;
}

}  // namespace plome
