// A set of identifier texts, for the type-parameter names that the field type checker looks up
// for every bare one-segment path type: open addressing over a small table, no node per name.
#pragma once

#include <stdint.h>

#include <initializer_list>

#include "str.h"
#include "vec.h"

namespace plome {

class NameSet {
 public:
  // The set's tables live in `arena`; an empty set takes nothing from it.
  explicit NameSet(Arena& arena);
  NameSet(Arena& arena, std::initializer_list<Str> names);

  // The texts are borrowed: they must outlive the set.
  void insert(Str name);
  // 1 when the set holds the name, else 0.
  size_t count(Str name) const;
  size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }

  // The names in the order they were first inserted.
  const Str* begin() const { return names_.data(); }
  const Str* end() const { return names_.data() + names_.size(); }

 private:
  // The slot holding the name, or the empty slot where it belongs; slots_ must not be empty.
  size_t find_slot(Str name) const;

  Vec<Str> names_;
  // Index + 1 into names_, 0 for an empty slot; a power of two, at most half full.
  Vec<uint32_t> slots_;
};

}  // namespace plome
