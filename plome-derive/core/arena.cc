#include "arena.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace plome {

namespace {
constexpr size_t kBlockSize = 32 * 1024;
}

Arena::~Arena() {
  while (last_) {
    Block* previous = last_->previous;
    ::operator delete(last_);
    last_ = previous;
  }
}

void* Arena::allocate(size_t bytes, size_t align) {
  uintptr_t cur = reinterpret_cast<uintptr_t>(cur_);
  uintptr_t aligned = (cur + align - 1) & ~(uintptr_t(align) - 1);
  if (cur_ == nullptr || aligned + bytes > reinterpret_cast<uintptr_t>(end_)) {
    // Large requests get a block of their own so that one huge item does not waste a block.
    size_t size = sizeof(Block) + (bytes + align > kBlockSize ? bytes + align : kBlockSize);
    Block* block = static_cast<Block*>(::operator new(size));
    block->previous = last_;
    last_ = block;
    cur_ = reinterpret_cast<char*>(block + 1);
    end_ = reinterpret_cast<char*>(block) + size;
    cur = reinterpret_cast<uintptr_t>(cur_);
    aligned = (cur + align - 1) & ~(uintptr_t(align) - 1);
  }
  cur_ = reinterpret_cast<char*>(aligned + bytes);
  return reinterpret_cast<void*>(aligned);
}

std::string_view Arena::copy_text(std::string_view text) {
  char* p = make_array<char>(text.size());
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  return std::string_view(p, text.size());
}

std::string_view Arena::concat(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  char* p = make_array<char>(size);
  char* at = p;
  for (std::string_view part : parts) {
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  return std::string_view(p, size);
}

}  // namespace plome
