// The item grammar's depth guard: the compiler hands over 1000 levels of nesting in a field
// type, far deeper input is an error, not a crash (the item grammar's trees, valid and malformed
// items are fixtures under parser/).
#include <gtest/gtest.h>

#include <string>

#include "parse_test_support.h"

namespace plome {
namespace {

using testing::parse_dump;
using testing::round_trip_mismatch;

TEST(ParseItemTest, DeeplyNestedFieldTypesParseUpToALimit) {
  auto item_with_refs = [](size_t depth) {
    std::string source = "struct S<'a>(";
    for (size_t i = 0; i < depth; ++i) source += "&'a ";
    return source + "u8);";
  };
  EXPECT_EQ(round_trip_mismatch(item_with_refs(1000), parse_item), "");
  std::string result = parse_dump(item_with_refs(100000), parse_item);
  EXPECT_EQ(result.rfind("error: type nested too deeply @ ", 0), 0u) << result.substr(0, 200);
}

}  // namespace
}  // namespace plome
