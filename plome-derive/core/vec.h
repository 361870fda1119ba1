// The core's growable array, with its storage in the arena it was made with. Elements are
// trivially copyable and destructible, so growing moves their bytes and nothing is destroyed.
// A Vec cannot be copied, only moved; a moved Vec shares its storage with the one it was moved
// from, which must not be used again.
#pragma once

#include <stddef.h>
#include <string.h>

#include <new>
#include <type_traits>

#include "arena.h"
#include "move.h"

namespace plome {

// What a Vec holds, whatever its element type, so that one function grows them all.
struct VecStorage {
  Arena* arena;
  void* data;
  size_t size;
  size_t capacity;
};

// Makes room for at least `needed` elements of `elem_size` bytes: the capacity at least
// doubles, so that a run of push_back costs amortised constant time.
void grow(VecStorage& storage, size_t needed, size_t elem_size, size_t elem_align);
// Grows a full Vec and appends a copy of the element at `value`, which may be one of its own:
// growing may move the storage, and free it where realloc moves a large chunk.
void grow_and_push(VecStorage& storage, const void* value, size_t elem_size, size_t elem_align);

template <class T>
class Vec {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "a Vec moves its elements by copying their bytes and never destroys them");
  static_assert(alignof(T) <= alignof(max_align_t), "the arena aligns no further");

 public:
  explicit Vec(Arena& arena) : s_{&arena, nullptr, 0, 0} {}
  Vec(const Vec&) = delete;
  Vec& operator=(const Vec&) = delete;
  Vec(Vec&&) = default;
  Vec& operator=(Vec&&) = default;

  size_t size() const { return s_.size; }
  bool empty() const { return s_.size == 0; }
  T* data() { return static_cast<T*>(s_.data); }
  const T* data() const { return static_cast<const T*>(s_.data); }
  T* begin() { return data(); }
  T* end() { return data() + s_.size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + s_.size; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[s_.size - 1]; }
  const T& back() const { return data()[s_.size - 1]; }
  Arena& arena() const { return *s_.arena; }

  void reserve(size_t n) {
    if (n > s_.capacity) grow(s_, n, sizeof(T), alignof(T));
  }
  // `value` may be an element of this Vec. A full Vec takes the copy by its bytes.
  void push_back(const T& value) {
    if (s_.size == s_.capacity) return grow_and_push(s_, &value, sizeof(T), alignof(T));
    new (data() + s_.size) T(value);
    ++s_.size;
  }
  void push_back(T&& value) {
    if (s_.size == s_.capacity) return grow_and_push(s_, &value, sizeof(T), alignof(T));
    new (data() + s_.size) T(move(value));
    ++s_.size;
  }
  void pop_back() { --s_.size; }
  void clear() { s_.size = 0; }
  // New elements are value-initialised.
  void resize(size_t n) {
    reserve(n);
    for (size_t i = s_.size; i < n; ++i) new (data() + i) T();
    s_.size = n;
  }
  void assign(size_t n, T value) {
    clear();
    reserve(n);
    for (size_t i = 0; i < n; ++i) new (data() + i) T(value);
    s_.size = n;
  }
  // Appends copies of [first, last), which must not lie in this Vec, made by copying their bytes.
  void append(const T* first, const T* last) {
    size_t n = static_cast<size_t>(last - first);
    reserve(s_.size + n);
    if (n) memcpy(static_cast<void*>(data() + s_.size), first, n * sizeof(T));
    s_.size += n;
  }

 private:
  VecStorage s_;
};

}  // namespace plome
