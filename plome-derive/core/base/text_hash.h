// The one hash of identifier texts and the probe of the open-addressing tables keyed by them:
// the type-parameter names of the analysis and the distinct identifiers of the output.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "str.h"

namespace plome {

// FNV-1a over every character: the derive's own names (`__binding_0` ... `__binding_N`) share
// all but their last characters, so a hash of a few characters would give them a few values.
uint32_t hash_text(Str text);

// The number of slots for a table of `entries`: a power of two, at least twice the entries.
size_t slot_count_for(size_t entries);

// Slots hold an entry's index + 1, or 0 when empty; there are slot_count_for(entries) of them.
// Returns the slot that holds the entry for which `is_key(index)` is true, or else the empty
// slot where that entry belongs.
template <class IsKey>
size_t find_slot(const uint32_t* slots, size_t slot_count, uint32_t hash, IsKey is_key) {
  size_t mask = slot_count - 1;
  size_t i = hash & mask;
  while (slots[i] != 0 && !is_key(slots[i] - 1)) i = (i + 1) & mask;
  return i;
}

}  // namespace plome
