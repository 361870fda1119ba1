// A bump allocator that owns everything the core makes during one derive invocation: syntax
// nodes, tokens, texts and the storage of every Vec. It takes its memory from malloc in blocks,
// and a large allocation as a chunk of its own that grows with realloc; it holds only trivially
// destructible objects, so dropping the arena frees it all at once.
#pragma once

#include <stddef.h>

#include <initializer_list>
#include <new>

#include "str.h"
#include "traits.h"

namespace plome {

#ifdef PLOME_ARENA_FAULTS
// Fault injection, compiled into the C++ tests' build of the core only (the proc macro's build
// never defines PLOME_ARENA_FAULTS): every arena allocation in the process is counted in `made`,
// and the one that brings `made` to `fail_at` fails as a failed malloc does. 0 fails none.
struct ArenaFaults {
  size_t made = 0;
  size_t fail_at = 0;
};
extern ArenaFaults arena_faults;
#endif

class Arena {
 public:
  // Called when malloc fails or a requested size does not fit in size_t. It must not return:
  // the C boundary jumps back to where it set the handler, which it can do safely because
  // nothing the core makes has a destructor to run. Without a handler the process aborts.
  using ExhaustedHandler = void (*)(void* context);

  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  void on_exhausted(ExhaustedHandler handler, void* context) {
    handler_ = handler;
    handler_context_ = context;
  }

  // `bytes` of storage aligned to `align`, a power of two no larger than max_align_t's.
  void* allocate(size_t bytes, size_t align);
  // The storage at `data`, allocated from this arena with `allocated_bytes` of which the first
  // `used_bytes` are kept, grown to `new_bytes`: a large chunk is resized by realloc; other
  // storage is extended where it lies when it is the arena's latest allocation and the block
  // has room, otherwise copied to new storage (the old stays valid until the arena goes).
  void* reallocate(void* data, size_t allocated_bytes, size_t used_bytes, size_t new_bytes, size_t align);

  // One object, constructed from `args` (braces, so that aggregates are made too).
  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(trivially_destructible<T>, "the arena never runs destructors");
    static_assert(alignof(T) <= alignof(max_align_t), "the arena aligns no further");
    return new (allocate(sizeof(T), alignof(T))) T{static_cast<Args&&>(args)...};
  }

  // `n` default-initialised objects; a count whose size overflows fails like malloc.
  template <class T>
  T* make_array(size_t n) {
    static_assert(trivially_destructible<T>, "the arena never runs destructors");
    static_assert(alignof(T) <= alignof(max_align_t), "the arena aligns no further");
    T* objects = static_cast<T*>(allocate(array_bytes(n, sizeof(T)), alignof(T)));
    for (size_t i = 0; i < n; ++i) new (objects + i) T;
    return objects;
  }

  // Copies of the `n` objects at `items`. They are trivially copyable, so copying their bytes
  // makes the copies.
  template <class T>
  T* copy_array(const T* items, size_t n) {
    static_assert(trivially_copyable<T> && trivially_destructible<T>,
                  "the copies are made by copying bytes and never destroyed");
    return static_cast<T*>(copy_bytes(items, array_bytes(n, sizeof(T)), alignof(T)));
  }
  // A copy of the `bytes` at `data`, aligned to `align`; out of line, so that no header of the
  // core needs <string.h>.
  void* copy_bytes(const void* data, size_t bytes, size_t align);

  // n * size, or the exhausted handler when that overflows. Inline, so that the division is by
  // a constant wherever the size is one.
  size_t array_bytes(size_t n, size_t size) {
    if (size != 0 && n > static_cast<size_t>(-1) / size) exhausted();
    return n * size;
  }

  // A copy of `text` that lives as long as the arena.
  Str copy_text(Str text);
  // The parts joined into one text that lives as long as the arena: the core's messages and
  // made-up names are built this way, with no string type of their own.
  Str concat(std::initializer_list<Str> parts);
  // The decimal digits of n, for made-up names such as `__binding_3`.
  Str decimal(size_t n);

 private:
  // Each block starts with a pointer to the block allocated before it.
  struct Block {
    Block* previous;
  };
  // A large allocation's header: the chunks form a list that realloc can move them within.
  struct alignas(alignof(max_align_t)) Chunk {
    Chunk* newer;
    Chunk* older;
  };
  [[noreturn]] void exhausted();
#ifdef PLOME_ARENA_FAULTS
  void count_allocation() {
    if (++arena_faults.made == arena_faults.fail_at) exhausted();
  }
#endif
  void new_block();
  // A new chunk for a null `data`, else the chunk of `data` resized.
  void* resize_chunk(void* data, size_t bytes);

  Block* last_ = nullptr;
  Chunk* newest_chunk_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  ExhaustedHandler handler_ = nullptr;
  void* handler_context_ = nullptr;
};

}  // namespace plome
