// The tables keyed by identifier texts stay fast for the names the derive meets most: its own
// `__binding_N`, which share all but their last characters, and numbered field and variant
// names. Probes are counted, not timed: a hash that gives such names few distinct values costs
// thousands of probes per name at a few thousand names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_hash.h"

namespace plome {
namespace {

TEST(TextHashTest, NumberedNamesTakeFewProbes) {
  for (const char* prefix : {"__binding_", "f", "V", "__plome_derive_"}) {
    for (size_t n : {100, 5000, 40000}) {
      SCOPED_TRACE(std::string(prefix) + " x " + std::to_string(n));
      std::vector<std::string> names;
      std::vector<uint32_t> slots(slot_count_for(n), 0);
      size_t probes = 0;
      for (size_t k = 0; k < n; ++k) {
        names.push_back(prefix + std::to_string(k));
        size_t slot = find_slot(slots.data(), slots.size(), hash_text(names.back()), [&](uint32_t index) {
          ++probes;
          return names[index] == names.back();
        });
        ASSERT_EQ(slots[slot], 0u);
        slots[slot] = static_cast<uint32_t>(k + 1);
      }
      // A table at most half full takes about half a probe of an occupied slot per insertion.
      EXPECT_LT(probes, 2 * n);
      // Each name is found where it was put.
      for (size_t k = 0; k < n; k += 97) {
        size_t slot = find_slot(slots.data(), slots.size(), hash_text(names[k]),
                                [&](uint32_t index) { return names[index] == names[k]; });
        EXPECT_EQ(slots[slot], k + 1);
      }
    }
  }
}

}  // namespace
}  // namespace plome
