#include "failure.h"

#include "move.h"

namespace plome {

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
