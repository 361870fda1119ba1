// A borrowed run of characters: a pointer and a length, like the texts of tokens and the
// messages of the core. It never owns what it points at; the texts the core makes live in the
// invocation's arena, the others are string literals or the caller's input.
#pragma once

#include <stddef.h>

namespace plome {

class Str {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  constexpr Str() = default;
  constexpr Str(const char* text, size_t size) : data_(text), size_(size) {}
  // A text ending at its first NUL, such as a string literal.
  constexpr Str(const char* text) : data_(text), size_(__builtin_strlen(text)) {}
  // Any contiguous text with data() and size() (a Vec<char>, or the standard strings that tests
  // and tools hold); like the text it views, it must outlive the Str.
  template <class Text, class = decltype(static_cast<const char*>(static_cast<const Text*>(nullptr)->data()) +
                                         static_cast<const Text*>(nullptr)->size())>
  constexpr Str(const Text& text) : data_(text.data()), size_(text.size()) {}

  // A string of any type made from a pointer and a length, such as a standard string.
  template <class Text, class = decltype(Text(static_cast<const char*>(nullptr), size_t()))>
  explicit operator Text() const {
    return Text(data_, size_);
  }

  constexpr const char* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr char operator[](size_t i) const { return data_[i]; }
  constexpr char front() const { return data_[0]; }
  constexpr char back() const { return data_[size_ - 1]; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size_; }

  // The functions below are defined in str.cc: both halves of the build call them, and each
  // would otherwise compile a copy of its own.

  // The characters from `pos` on, at most `n` of them; empty when `pos` is past the end.
  Str substr(size_t pos, size_t n = npos) const;
  // The index of the first `c`, or npos.
  size_t find(char c) const;
  friend bool operator==(Str a, Str b);
  friend bool operator!=(Str a, Str b);

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace plome
