#include "name_set.h"

namespace plome {

namespace {

// FNV-1a: the names are short identifiers.
size_t hash_name(Str name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

size_t NameSet::find_slot(Str name) const {
  size_t mask = slots_.size() - 1;
  size_t i = hash_name(name) & mask;
  while (slots_[i] != 0 && names_[slots_[i] - 1] != name) i = (i + 1) & mask;
  return i;
}

void NameSet::insert(Str name) {
  if (2 * (names_.size() + 1) > slots_.size()) {
    // Rehash into a table twice the size (at least 8 slots).
    slots_.assign(slots_.empty() ? 8 : 2 * slots_.size(), 0);
    for (size_t k = 0; k < names_.size(); ++k) slots_[find_slot(names_[k])] = static_cast<uint32_t>(k + 1);
  }
  size_t slot = find_slot(name);
  if (slots_[slot] != 0) return;
  names_.push_back(name);
  slots_[slot] = static_cast<uint32_t>(names_.size());
}

size_t NameSet::count(Str name) const {
  return !slots_.empty() && slots_[find_slot(name)] != 0 ? 1 : 0;
}

}  // namespace plome
