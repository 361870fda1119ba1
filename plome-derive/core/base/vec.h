// The core's growable array, with its storage in the arena it was made with. Elements are
// trivially copyable and destructible, so growing moves their bytes and nothing is destroyed,
// and growing, pushing and appending are one function for all element types.
// A Vec cannot be copied, only moved; a moved Vec shares its storage with the one it was moved
// from, which must not be used again.
#pragma once

#include <stddef.h>

#include <new>

#include "arena.h"
#include "force_inline.h"
#include "move.h"
#include "traits.h"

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
// Appends a copy of the element at `value`, which may be one of its own: growing a full Vec may
// move the storage, and free it where realloc moves a large chunk.
void push_bytes(VecStorage& storage, const void* value, size_t elem_size, size_t elem_align);
// Appends copies of the `count` elements at `first`, which must not lie in the Vec.
void append_bytes(VecStorage& storage, const void* first, size_t count, size_t elem_size, size_t elem_align);

template <class T>
class Vec {
  static_assert(trivially_copyable<T> && trivially_destructible<T>,
                "a Vec moves its elements by copying their bytes and never destroys them");
  static_assert(alignof(T) <= alignof(max_align_t), "the arena aligns no further");

 public:
  PLOME_FORCE_INLINE explicit Vec(Arena& arena) : s_{&arena, nullptr, 0, 0} {}
  Vec(const Vec&) = delete;
  Vec& operator=(const Vec&) = delete;
  Vec(Vec&&) = default;
  Vec& operator=(Vec&&) = default;

  PLOME_FORCE_INLINE size_t size() const { return s_.size; }
  PLOME_FORCE_INLINE bool empty() const { return s_.size == 0; }
  PLOME_FORCE_INLINE T* data() { return static_cast<T*>(s_.data); }
  PLOME_FORCE_INLINE const T* data() const { return static_cast<const T*>(s_.data); }
  PLOME_FORCE_INLINE T* begin() { return data(); }
  PLOME_FORCE_INLINE T* end() { return data() + s_.size; }
  PLOME_FORCE_INLINE const T* begin() const { return data(); }
  PLOME_FORCE_INLINE const T* end() const { return data() + s_.size; }
  PLOME_FORCE_INLINE T& operator[](size_t i) { return data()[i]; }
  PLOME_FORCE_INLINE const T& operator[](size_t i) const { return data()[i]; }
  PLOME_FORCE_INLINE T& front() { return data()[0]; }
  PLOME_FORCE_INLINE const T& front() const { return data()[0]; }
  PLOME_FORCE_INLINE T& back() { return data()[s_.size - 1]; }
  PLOME_FORCE_INLINE const T& back() const { return data()[s_.size - 1]; }
  PLOME_FORCE_INLINE Arena& arena() const { return *s_.arena; }

  PLOME_FORCE_INLINE void reserve(size_t n) {
    if (n > s_.capacity) grow(s_, n, sizeof(T), alignof(T));
  }
  // `value` may be an element of this Vec. Copying or moving an element is copying its bytes;
  // a copy is still only made of what may be copied.
  PLOME_FORCE_INLINE void push_back(const T& value) {
    static_cast<void>(sizeof(T(value)));
    push_bytes(s_, &value, sizeof(T), alignof(T));
  }
  PLOME_FORCE_INLINE void push_back(T&& value) { push_bytes(s_, &value, sizeof(T), alignof(T)); }
  PLOME_FORCE_INLINE void pop_back() { --s_.size; }
  PLOME_FORCE_INLINE void clear() { s_.size = 0; }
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
  PLOME_FORCE_INLINE void append(const T* first, const T* last) {
    append_bytes(s_, first, static_cast<size_t>(last - first), sizeof(T), alignof(T));
  }

 private:
  VecStorage s_;
};

}  // namespace plome
