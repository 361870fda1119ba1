/*
 * Keeps only the first failure, rejection or panic; both calls return false, so callers can return
 * them directly.
 */
#include "failure.h"

#include <utility>

namespace plome {

bool Failure::reject(Error error) {
  if (failed()) return false;
  kind_ = Kind::Rejection;
  rejection_ = std::move(error);
  return false;
}

bool Failure::panic(std::string_view message) {
  if (failed()) return false;
  kind_ = Kind::Panic;
  panic_ = message;
  return false;
}

}  // namespace plome
