#include "arena.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace plome {

namespace {

constexpr size_t kBlockSize = 32 * 1024;

uintptr_t align_up(uintptr_t at, size_t align) { return (at + align - 1) & ~(uintptr_t(align) - 1); }

}  // namespace

Arena::~Arena() {
  while (last_) {
    Block* previous = last_->previous;
    free(last_);
    last_ = previous;
  }
}

void Arena::exhausted() {
  if (handler_) handler_(handler_context_);
  abort();
}

size_t Arena::array_bytes(size_t n, size_t size) {
  if (size != 0 && n > SIZE_MAX / size) exhausted();
  return n * size;
}

void Arena::new_block(size_t bytes, size_t align) {
  // Large requests get a block of their own so that one huge item does not waste a block.
  if (bytes > SIZE_MAX - sizeof(Block) - align) exhausted();
  size_t size = sizeof(Block) + (bytes + align > kBlockSize ? bytes + align : kBlockSize);
  Block* block = static_cast<Block*>(malloc(size));
  if (!block) exhausted();
  block->previous = last_;
  last_ = block;
  cur_ = reinterpret_cast<char*>(block + 1);
  end_ = reinterpret_cast<char*>(block) + size;
}

void* Arena::allocate(size_t bytes, size_t align) {
  uintptr_t aligned = align_up(reinterpret_cast<uintptr_t>(cur_), align);
  uintptr_t end = reinterpret_cast<uintptr_t>(end_);
  if (cur_ == nullptr || aligned > end || bytes > end - aligned) {
    new_block(bytes, align);
    aligned = align_up(reinterpret_cast<uintptr_t>(cur_), align);
  }
  cur_ = reinterpret_cast<char*>(aligned + bytes);
  return reinterpret_cast<void*>(aligned);
}

void* Arena::reallocate(void* data, size_t old_bytes, size_t new_bytes, size_t align) {
  char* at = static_cast<char*>(data);
  if (at && at + old_bytes == cur_ && new_bytes <= static_cast<size_t>(end_ - at)) {
    cur_ = at + new_bytes;
    return data;
  }
  void* moved = allocate(new_bytes, align);
  if (old_bytes) memcpy(moved, data, old_bytes);
  return moved;
}

Str Arena::copy_text(Str text) { return Str(copy_array(text.data(), text.size()), text.size()); }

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

}  // namespace plome
