/*
 * Keeps each distinct name once in names_, in first-insertion order, while slots_ maps a name's
 * hash to its index + 1.
 */
#include "name_set.h"

#include "text_hash.h"

namespace plome {

NameSet::NameSet(Arena& arena) : names_(arena), slots_(arena) {}

NameSet::NameSet(Arena& arena, std::initializer_list<Str> names) : NameSet(arena) {
  for (Str name : names) insert(name);
}

size_t NameSet::find_slot(Str name) const {
  return plome::find_slot(slots_.data(), slots_.size(), hash_text(name),
                          [&](uint32_t index) { return names_[index] == name; });
}

void NameSet::insert(Str name) {
  // Growing before the probe keeps an empty slot in the table, so every probe ends: a fifth name
  // makes 10 > 8, which gives 16 slots.
  if (2 * (names_.size() + 1) > slots_.size()) {
    // Rehash into a table with room for one more name.
    slots_.assign(slot_count_for(names_.size() + 1), 0);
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
