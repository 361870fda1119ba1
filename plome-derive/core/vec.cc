/*
 * Enlarges a Vec's arena storage without changing its size.
 */
#include "vec.h"

namespace plome {

void grow(VecStorage& storage, size_t needed, size_t elem_size, size_t elem_align) {
  // Capacity 0 becomes 8 and 8 becomes 16, but needing 20 from 8 gives exactly 20.
  size_t capacity = storage.capacity < 4 ? 8 : 2 * storage.capacity;
  if (capacity < needed) capacity = needed;
  Arena& arena = *storage.arena;
  size_t new_bytes = arena.array_bytes(capacity, elem_size);
  storage.data = arena.reallocate(storage.data, storage.capacity * elem_size, storage.size * elem_size, new_bytes,
                                  elem_align);
  storage.capacity = capacity;
}

}  // namespace plome
