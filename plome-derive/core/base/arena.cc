#include "arena.h"

#include <stdint.h>
#include <string.h>

#include "heap.h"

namespace plome {

namespace {

constexpr size_t kBlockSize = 32 * 1024;
// Allocations of at least this size are chunks of their own: a block is not wasted on them, and
// a Vec that grows this large is resized by realloc instead of being copied into new storage.
constexpr size_t kLargeBytes = kBlockSize / 4;

uintptr_t align_up(uintptr_t at, size_t align) { return (at + align - 1) & ~(uintptr_t(align) - 1); }

}  // namespace

#ifdef PLOME_ARENA_FAULTS
ArenaFaults arena_faults;
#endif

Arena::~Arena() {
  while (last_) {
    Block* previous = last_->previous;
    heap_free(last_);
    last_ = previous;
  }
  while (newest_chunk_) {
    Chunk* older = newest_chunk_->older;
    heap_free(newest_chunk_);
    newest_chunk_ = older;
  }
}

void Arena::exhausted() {
  if (handler_) handler_(handler_context_);
  abort_process();
}

// Only requests below kLargeBytes come here, so one block of kBlockSize holds any of them.
void Arena::new_block() {
  Block* block = static_cast<Block*>(heap_allocate(sizeof(Block) + kBlockSize));
  if (!block) exhausted();
  block->previous = last_;
  last_ = block;
  cur_ = reinterpret_cast<char*>(block + 1);
  end_ = cur_ + kBlockSize;
}

void* Arena::resize_chunk(void* data, size_t bytes) {
  if (bytes > SIZE_MAX - sizeof(Chunk)) exhausted();
  Chunk* old = data ? static_cast<Chunk*>(data) - 1 : nullptr;
  // On failure the old chunk is still in the list, and goes with the arena.
  Chunk* chunk = static_cast<Chunk*>(heap_resize(old, sizeof(Chunk) + bytes));
  if (!chunk) exhausted();
  if (!old) {
    chunk->newer = nullptr;
    chunk->older = newest_chunk_;
  }
  if (chunk->older) chunk->older->newer = chunk;
  if (chunk->newer)
    chunk->newer->older = chunk;
  else
    newest_chunk_ = chunk;
  return chunk + 1;
}

void* Arena::allocate(size_t bytes, size_t align) {
#ifdef PLOME_ARENA_FAULTS
  count_allocation();
#endif
  if (bytes >= kLargeBytes) return resize_chunk(nullptr, bytes);
  uintptr_t aligned = align_up(reinterpret_cast<uintptr_t>(cur_), align);
  uintptr_t end = reinterpret_cast<uintptr_t>(end_);
  if (cur_ == nullptr || aligned > end || bytes > end - aligned) {
    new_block();
    aligned = align_up(reinterpret_cast<uintptr_t>(cur_), align);
  }
  cur_ = reinterpret_cast<char*>(aligned + bytes);
  return reinterpret_cast<void*>(aligned);
}

void* Arena::reallocate(void* data, size_t allocated_bytes, size_t used_bytes, size_t new_bytes, size_t align) {
#ifdef PLOME_ARENA_FAULTS
  count_allocation();
#endif
  if (allocated_bytes >= kLargeBytes) return resize_chunk(data, new_bytes);
  char* at = static_cast<char*>(data);
  if (at && at + allocated_bytes == cur_ && new_bytes < kLargeBytes && new_bytes <= static_cast<size_t>(end_ - at)) {
    cur_ = at + new_bytes;
    return data;
  }
  void* moved = allocate(new_bytes, align);
  if (used_bytes) memcpy(moved, data, used_bytes);
  return moved;
}

void* Arena::copy_bytes(const void* data, size_t bytes, size_t align) {
  void* copy = allocate(bytes, align);
  if (bytes) memcpy(copy, data, bytes);
  return copy;
}

Str Arena::copy_text(Str text) {
  return Str(static_cast<const char*>(copy_bytes(text.data(), text.size(), 1)), text.size());
}

Str Arena::concat(std::initializer_list<Str> parts) {
  size_t size = 0;
  for (Str part : parts) size += part.size();
  char* p = make_array<char>(size);
  char* at = p;
  for (Str part : parts) {
    if (!part.empty()) memcpy(at, part.data(), part.size());
    at += part.size();
  }
  return Str(p, size);
}

Str Arena::decimal(size_t n) {
  char digits[20];
  size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  return copy_text(Str(digits + at, sizeof digits - at));
}

}  // namespace plome
