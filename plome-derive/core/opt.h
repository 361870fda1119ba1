// An optional value, the core's own: empty, or one trivially copyable value held in place.
#pragma once

#include <new>
#include <type_traits>

#include "move.h"

namespace plome {

struct None {};
// The empty Opt of any type.
constexpr None kNone{};

template <class T>
class Opt {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "an Opt holds only values that need no destructor");

 public:
  constexpr Opt() : none_(), has_(false) {}
  constexpr Opt(None) : Opt() {}
  Opt(T value) : has_(true) { new (&value_) T(move(value)); }
  Opt(const Opt&) = default;
  Opt(Opt&&) = default;
  Opt& operator=(const Opt&) = default;
  Opt& operator=(Opt&&) = default;
  Opt& operator=(T value) {
    new (&value_) T(move(value));
    has_ = true;
    return *this;
  }

  bool has_value() const { return has_; }
  explicit operator bool() const { return has_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  union {
    char none_;
    T value_;
  };
  bool has_;
};

}  // namespace plome
