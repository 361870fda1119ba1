/*
 * Slices, searches and compares borrowed text by pointer and length, without copying characters.
 */
#include "str.h"

#include <string.h>

namespace plome {

Str Str::substr(size_t pos, size_t n) const {
  if (pos > size_) pos = size_;
  size_t rest = size_ - pos;
  // Comparing n with the rest avoids computing pos + n, which could overflow when n is npos.
  return Str(data_ + pos, n < rest ? n : rest);
}

size_t Str::find(char c) const {
  const void* at = size_ ? memchr(data_, c, size_) : nullptr;
  return at ? static_cast<size_t>(static_cast<const char*>(at) - data_) : npos;
}

bool operator==(Str a, Str b) {
  return a.size_ == b.size_ && (a.size_ == 0 || memcmp(a.data_, b.data_, a.size_) == 0);
}

bool operator!=(Str a, Str b) { return !(a == b); }

}  // namespace plome
