// The type grammar's depth guard, for every way a type nests (the type, path and bound
// grammar's trees, valid and malformed types are fixtures under parser/).
#include <gtest/gtest.h>

#include <string>

#include "parse_test_support.h"

namespace plome {
namespace {

using testing::parse_dump;
using testing::round_trip_mismatch;

// The compiler hands over 1000 levels of nesting; far deeper input is an error, not a crash.
TEST(ParseTypeTest, DeepNestingParsesUpToALimit) {
  struct Shape {
    const char* open;
    const char* inner;
    const char* close;
    const char* too_deep;
  };
  const Shape shapes[] = {
      {"&'a ", "u8", "", "type nested too deeply"},
      {"&⟦'a⟧ ", "u8", "", "type nested too deeply"},
      {"(", "u8", ",)", "type nested too deeply"},
      {"(", "u8", ")", "type nested too deeply"},
      {"Vec<", "u8", ">", "type nested too deeply"},
      {"[", "u8", "; 1]", "type nested too deeply"},
      {"<", "T", " as Tr>::A", "type nested too deeply"},
      {"⟦", "u8", "⟧", "type nested too deeply"},
      {"fn() -> ", "u8", "", "type nested too deeply"},
      {"Tr<A: ", "Tr", ">", "bounds nested too deeply"},
  };
  for (const Shape& s : shapes) {
    auto deep = testing::nested_tokens(s.open, s.inner, s.close, 1000);
    EXPECT_EQ(parse_dump(*deep, parse_type).rfind("error", 0), std::string::npos) << s.open;
    EXPECT_EQ(round_trip_mismatch(*deep, parse_type), "") << s.open;
    std::string result = parse_dump(*testing::nested_tokens(s.open, s.inner, s.close, 100000), parse_type);
    EXPECT_EQ(result.rfind(std::string("error: ") + s.too_deep + " @ ", 0), 0u) << s.open << ": " << result;
  }
}

}  // namespace
}  // namespace plome
