// A bump allocator that owns every syntax node and every token the core makes during one
// derive invocation. Everything it holds is trivially destructible, so dropping the arena
// frees it all at once.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace plome {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  void* allocate(size_t bytes, size_t align);

  template <class T>
  T* make_array(size_t n) {
    return static_cast<T*>(allocate(sizeof(T) * (n ? n : 1), alignof(T)));
  }

  // A copy of `text` that lives as long as the arena.
  std::string_view copy_text(std::string_view text);
  // The parts joined into one text that lives as long as the arena: the core's messages and
  // made-up names are built this way, with no string type of their own.
  std::string_view concat(std::initializer_list<std::string_view> parts);

 private:
  // Each block starts with a pointer to the block allocated before it.
  struct Block {
    Block* previous;
  };
  Block* last_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace plome
