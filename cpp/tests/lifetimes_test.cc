// The lifetime tools: replacement of a named lifetime in a type, and the lifetimes the derive
// makes.
#include "lifetimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derive_input_fixture.h"
#include "render_text.h"
#include "syntax_verify.h"
#include "token_builder.h"

namespace plome {
namespace {

using testing::first_field_type;
using testing::parse_field_type;
using testing::ParsedInput;
using testing::render;

struct Case {
  const char* type;
  const char* replaced;
};

// Replaces `'a` by `new_lt` and renders the result, checking that the argument is unchanged and
// that the rebuilt tree keeps every layout.
std::string replaced_text(const char* type, const char* new_lt) {
  std::unique_ptr<ParsedInput> input = parse_field_type(type);
  const Node* ty = first_field_type(*input);
  if (!ty) return input->error;
  std::string before = render(input->arena, *ty);
  LifetimeText lt = std::string(new_lt) == "'static" ? static_lt() : custom_lt(input->arena, new_lt);
  const Node* result = replace_lifetime(input->arena, "a", *ty, lt);
  EXPECT_EQ(render(input->arena, *ty), before) << "the argument changed: " << type;
  EXPECT_EQ(verify(*result), "") << type;
  return render(input->arena, *result);
}

TEST(ReplaceLifetimeTest, ReplacesTheNamedLifetimeEverywhere) {
  const Case cases[] = {
      {"&'a T", "& 'static T"},
      {"Foo<'a, 'b>", "Foo < 'static , 'b >"},
      {"&'r#a T", "& 'static T"},
      {"&'r#b T", "& 'r#b T"},
      {"(&'static u8, &'_ u8, &u8)", "( & 'static u8 , & '_ u8 , & u8 )"},
      {"fn(&str) -> &str", "fn ( & str ) -> & str"},
      {"[&'a T; 4]", "[ & 'static T ; 4 ]"},
      {"<&'a T as Tr<'a>>::A", "<& 'static T as Tr < 'static >>:: A"},
      {"for<'a> fn(&'a str)", "for < 'static > fn ( & 'static str )"},
      {"Box<dyn Tr<Item = &'a T> + 'a>", "Box < dyn Tr < Item = & 'static T > + 'static >"},
      {"impl Tr + use<'a, T>", "impl Tr + use < 'static , T >"},
      {"*const (&'a u8,)", "* const ( & 'static u8 , )"},
      {"Bar<{ let x: &'a u8 = &0; 1 }>", "Bar < { let x : & 'static u8 = & 0 ; 1 } >"},
      {"[u8; { 'a: loop { break 'a 0; } }]", "[ u8 ; { 'static : loop { break 'static 0 ; } } ]"},
      {"m!(&'a T)", "m ! ( & 'a T )"},
      {"Vec<m!(&'a T)>", "Vec < m ! ( & 'a T ) >"},
  };
  for (const Case& c : cases) EXPECT_EQ(replaced_text(c.type, "'static"), c.replaced) << "type: " << c.type;
  EXPECT_EQ(replaced_text("Foo<'a, &'a u8>", "'__plome"), "Foo < '__plome , & '__plome u8 >");
}

// The replacement is new call-site tokens, not the replaced lifetime's; every other token keeps
// the span it had.
TEST(ReplaceLifetimeTest, SpansOfTheResult) {
  std::unique_ptr<ParsedInput> input = parse_field_type("&'a T");
  const Node* ty = first_field_type(*input);
  ASSERT_TRUE(ty) << input->error;
  const Node* result = replace_lifetime(input->arena, "a", *ty, LifetimeText{"'x"});
  TokenBuilder before(input->arena), after(input->arena);
  before.append(*ty);
  after.append(*result);
  const Vec<Token>& b = before.tokens();
  const Vec<Token>& a = after.tokens();
  ASSERT_EQ(a.size(), 4u);  // & ' x T
  EXPECT_EQ(a[0].span, b[0].span);
  EXPECT_EQ(a[3].span, b[3].span);
  EXPECT_EQ(a[3].source, b[3].source);
  for (size_t i : {1, 2}) {
    EXPECT_NE(b[i].span, kCallSite);
    EXPECT_EQ(a[i].span, kCallSite);
    EXPECT_EQ(a[i].source, kNoSource);
  }
  EXPECT_TRUE(a[1].is_punct('\''));
  EXPECT_TRUE(a[1].joint());
  EXPECT_TRUE(a[2].is_ident("x"));
}

TEST(ReplaceLifetimeTest, CallsAreIndependent) {
  std::unique_ptr<ParsedInput> input = parse_field_type("Bar<'a, T>");
  const Node* ty = first_field_type(*input);
  ASSERT_TRUE(ty) << input->error;
  const Node* with_static = replace_lifetime(input->arena, "a", *ty, static_lt());
  const Node* with_plome = replace_lifetime(input->arena, "a", *ty, custom_lt(input->arena, "'plome"));
  EXPECT_EQ(render(input->arena, *with_static), "Bar < 'static , T >");
  EXPECT_EQ(render(input->arena, *with_plome), "Bar < 'plome , T >");
  EXPECT_EQ(render(input->arena, *ty), "Bar < 'a , T >");
  // Without the name in it, the type comes back as it is.
  EXPECT_EQ(replace_lifetime(input->arena, "b", *ty, static_lt()), ty);
}

// A made lifetime keeps its own copy of the text and writes as the two tokens of a lifetime.
TEST(LifetimeToolsTest, MadeLifetimes) {
  Arena arena;
  std::string text = "'__plome";
  LifetimeText lt = custom_lt(arena, text);
  text = "overwritten";
  EXPECT_EQ(lt.text, "'__plome");
  TokenBuilder out(arena);
  out.lifetime(lt.text);
  ASSERT_EQ(out.tokens().size(), 2u);
  EXPECT_EQ(out.tokens()[1].text, "__plome");
}

TEST(LifetimeToolsTest, WellFormedLifetimeTexts) {
  for (const char* good : {"'a", "'_", "'static", "'plome", "'___plome", "'r#a", "'r#_plome", "'a1", "'\xC3\xA9t\xC3\xA9"})
    EXPECT_TRUE(is_lifetime_text(good)) << good;
  for (const char* bad : {"", "a", "'", "''a", "'1a", "'a-b", "'a b", "'r#", "'r#1"})
    EXPECT_FALSE(is_lifetime_text(bad)) << bad;
}

}  // namespace
}  // namespace plome
