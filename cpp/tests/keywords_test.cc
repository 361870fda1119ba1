// The keyword lookup against its own list, and the words next to keywords that must stay
// identifiers.
#include "keywords.h"

#include <gtest/gtest.h>

#include <string>

#include "lexer.h"
#include "str_ostream.h"
#include "token_set.h"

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

// Every token the parser reads carries its keyword or punctuation character: a raw identifier
// is no keyword, a weak keyword has its own Keyword, other kinds have none.
TEST(KeywordsTest, TokensAreClassifiedWhereTheyAreMade) {
  lexer::LexResult lexed = lexer::lex("r#type type _ union Union 'a :: \"s\" (x)");
  ASSERT_TRUE(lexed.ok());
  const auto& t = lexed.tokens.tokens();
  ASSERT_EQ(t.size(), 13u);
  EXPECT_EQ(t[0].keyword(), Keyword::None);
  EXPECT_EQ(t[1].keyword(), Keyword::Type);
  EXPECT_TRUE(t[1].is(Keyword::Type));
  EXPECT_EQ(t[2].keyword(), Keyword::Underscore);
  EXPECT_EQ(t[3].keyword(), Keyword::Union);
  EXPECT_EQ(t[4].keyword(), Keyword::None);
  EXPECT_EQ(t[5].punct(), '\'');
  EXPECT_EQ(t[6].keyword(), Keyword::None);
  EXPECT_TRUE(t[7].is_punct(':') && t[8].is_punct(':'));
  EXPECT_EQ(t[9].punct(), '\0');
  EXPECT_EQ(t[9].keyword(), Keyword::None);
  EXPECT_FALSE(t[10].is_punct('('));
}

TEST(KeywordsTest, TokenSetsHoldWhatTheyWereBuiltWith) {
  constexpr TokenSet set = TokenSet()
                               .words({Keyword::None, Keyword::For})
                               .puncts("&~")
                               .groups({Delimiter::Paren, Delimiter::None})
                               .literals();
  lexer::LexResult lexed = lexer::lex("a for fn & ~ | 1 ( ) [ ]");
  ASSERT_TRUE(lexed.ok());
  const auto& t = lexed.tokens.tokens();
  const bool expected[] = {true, true, false, true, true, false, true, true, false, false, false};
  ASSERT_EQ(t.size(), sizeof(expected));
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(set.contains(t[i]), expected[i]) << "token " << i;
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_FALSE(TokenSet().puncts("&").contains(t[2])) << "a word is no punctuation";
}

}  // namespace
}  // namespace plome
