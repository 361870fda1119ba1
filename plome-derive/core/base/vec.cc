/*
 * Grows and fills a Vec's storage as raw bytes, with the element size and alignment passed in by
 * the caller. Both ways of appending compare size with capacity first and call grow only when room
 * is short; size goes up once the bytes are in place.
 */
#include "vec.h"

#include <stdint.h>
#include <string.h>

namespace plome {

void grow(VecStorage& storage, size_t needed, size_t elem_size, size_t elem_align) {
  // An empty Vec gets 8, then 16; a larger need, say 40, is taken as it is.
  size_t capacity = storage.capacity < 4 ? 8 : 2 * storage.capacity;
  if (capacity < needed) capacity = needed;
  Arena& arena = *storage.arena;
  size_t new_bytes = arena.array_bytes(capacity, elem_size);
  storage.data = arena.reallocate(storage.data, storage.capacity * elem_size, storage.size * elem_size, new_bytes,
                                  elem_align);
  storage.capacity = capacity;
}

namespace {

void grow_and_push(VecStorage& storage, const void* value, size_t elem_size, size_t elem_align) {
  uintptr_t at = reinterpret_cast<uintptr_t>(value);
  uintptr_t begin = reinterpret_cast<uintptr_t>(storage.data);
  // Tested before grow, because realloc may free the old storage that value points into.
  bool own = storage.data && at >= begin && at < begin + storage.size * elem_size;
  grow(storage, storage.size + 1, elem_size, elem_align);
  char* data = static_cast<char*>(storage.data);
  // The growth kept the elements, so one of them is found at its index in the new storage.
  const void* from = own ? data + (at - begin) : value;
  memcpy(data + storage.size * elem_size, from, elem_size);
  ++storage.size;
}

}  // namespace

void push_bytes(VecStorage& storage, const void* value, size_t elem_size, size_t elem_align) {
  if (storage.size == storage.capacity) return grow_and_push(storage, value, elem_size, elem_align);
  memcpy(static_cast<char*>(storage.data) + storage.size * elem_size, value, elem_size);
  ++storage.size;
}

void append_bytes(VecStorage& storage, const void* first, size_t count, size_t elem_size, size_t elem_align) {
  if (storage.size + count > storage.capacity) grow(storage, storage.size + count, elem_size, elem_align);
  // An empty run may come with a null pointer, which memcpy must not be given.
  if (count) memcpy(static_cast<char*>(storage.data) + storage.size * elem_size, first, count * elem_size);
  storage.size += count;
}

}  // namespace plome
