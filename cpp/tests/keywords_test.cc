// The keyword lookup against its own list, and the words next to keywords that must stay
// identifiers.
#include "keywords.h"

#include <gtest/gtest.h>

#include <string>

#include "str_ostream.h"

namespace plome {
namespace {

// Every entry is found with its class, whatever its length and place in its length group.
TEST(KeywordsTest, EveryListedWordHasItsClass) {
#define PLOME_KEYWORD(Name, text, Class)                            \
  EXPECT_EQ(keyword_of(text), Keyword::Name) << (text);             \
  EXPECT_EQ(keyword_class(text), KeywordClass::Class) << (text);
#include "keyword.def"
}

TEST(KeywordsTest, ClassesAnswerTheQuestionsAsked) {
  struct Case {
    const char* word;
    bool strict, path, any;
  };
  const Case cases[] = {
      {"struct", true, false, true},
      {"continue", true, false, true},
      {"as", true, false, true},
      {"Self", true, true, true},
      {"crate", true, true, true},
      {"async", false, false, true},
      {"override", false, false, true},
      {"do", false, false, true},
      // Identifiers: weak keywords, other cases and lengths, raw forms, the underscore.
      {"union", false, false, false},
      {"macro_rules", false, false, false},
      {"SELF", false, false, false},
      {"r#type", false, false, false},
      {"structs", false, false, false},
      {"continues", false, false, false},
      {"a", false, false, false},
      {"_", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_strict_keyword(c.word), c.strict) << c.word;
    EXPECT_EQ(is_path_keyword(c.word), c.path) << c.word;
    EXPECT_EQ(is_any_keyword(c.word), c.any) << c.word;
  }
}

}  // namespace
}  // namespace plome
