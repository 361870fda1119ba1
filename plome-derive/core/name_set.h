// A set of identifier texts, for the type-parameter names that the field type checker looks up
// for every bare one-segment path type: open addressing over a small table, no node per name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace plome {

class NameSet {
 public:
  NameSet() = default;
  NameSet(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) insert(name);
  }

  // The texts are borrowed: they must outlive the set.
  void insert(std::string_view name);
  // 1 when the set holds the name, else 0.
  size_t count(std::string_view name) const;
  size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }

  // The names in the order they were first inserted.
  const std::string_view* begin() const { return names_.data(); }
  const std::string_view* end() const { return names_.data() + names_.size(); }

 private:
  // The slot holding the name, or the empty slot where it belongs; slots_ must not be empty.
  size_t find_slot(std::string_view name) const;

  std::vector<std::string_view> names_;
  // Index + 1 into names_, 0 for an empty slot; a power of two, at most half full.
  std::vector<uint32_t> slots_;
};

}  // namespace plome
