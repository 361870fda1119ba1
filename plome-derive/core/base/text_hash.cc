/*
 * Hashes identifier texts and sizes their tables: 5 entries need 10 slots, so get 16.
 */
#include "text_hash.h"

namespace plome {

uint32_t hash_text(Str text) {
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

size_t slot_count_for(size_t entries) {
  size_t n = 8;
  while (n < 2 * entries) n *= 2;
  return n;
}

}  // namespace plome
