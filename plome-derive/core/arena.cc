#include "arena.h"

#include <cstdint>
#include <cstring>

namespace plome {

namespace {
constexpr size_t kBlockSize = 32 * 1024;
}

void* Arena::allocate(size_t bytes, size_t align) {
  uintptr_t cur = reinterpret_cast<uintptr_t>(cur_);
  uintptr_t aligned = (cur + align - 1) & ~(uintptr_t(align) - 1);
  if (cur_ == nullptr || aligned + bytes > reinterpret_cast<uintptr_t>(end_)) {
    // Large requests get a block of their own so that one huge item does not waste a block.
    size_t size = bytes + align > kBlockSize ? bytes + align : kBlockSize;
    blocks_.emplace_back(new char[size]);
    cur_ = blocks_.back().get();
    end_ = cur_ + size;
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

}  // namespace plome
