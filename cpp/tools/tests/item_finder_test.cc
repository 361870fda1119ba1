// The item finder: which definitions it finds, what it takes for each, and what it leaves to
// macro bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_finder.h"
#include "lexer.h"
#include "render_text.h"

namespace plome::tools {
namespace {

// "kind Name" for each item, `*` after the name when it derives Plomeable, `!` when it sits in
// a macro call.
std::string summary(std::string_view source, MacroCalls macro_calls = MacroCalls::Skip) {
  lexer::LexResult lexed = lexer::lex(source);
  EXPECT_TRUE(lexed.ok()) << source;
  std::string out;
  for (const FoundItem& item : find_items(lexed.tokens, macro_calls)) {
    if (!out.empty()) out += ", ";
    out += std::string(item_kind_name(item.kind)) + " " + std::string(lexed.tokens.tokens()[item.name].text);
    if (item.derives_plomeable) out += "*";
    if (item.in_macro_call) out += "!";
  }
  return out;
}

// The canonical text of the tokens handed to the derive for the first item.
std::string first_item_tokens(std::string_view source) {
  lexer::LexResult lexed = lexer::lex(source);
  std::vector<FoundItem> items = find_items(lexed.tokens);
  if (items.empty()) return "<none>";
  std::vector<uint32_t> origin;
  TokenBuffer tokens = item_tokens(lexed.tokens, items[0], &origin);
  return render_tokens(tokens.tokens());
}

TEST(ItemFinderTest, FindsDefinitionsWhereverItemsMayStand) {
  struct Case {
    const char* source;
    const char* found;
  } cases[] = {
      {"struct A; enum B { X } union C { a: u8 }", "struct A, enum B, union C"},
      {"mod m { pub(crate) struct A(u8); } fn f() { struct B; let c = { enum C {} }; }", "struct A, struct B, enum C"},
      {"fn f() { if !done { struct InIf; } while !x.y { enum InWhile {} } }", "struct InIf, enum InWhile"},
      {"impl T { fn f() { #[derive(Plomeable)] struct Local; } }", "struct Local*"},
      // An item inside an array length of another comes after it.
      {"struct A { f: [u8; { struct B; 3 }] }", "struct A, struct B"},
      // `union` is an identifier anywhere but before a name and `<`, `{` or `where`.
      {"fn f() { let union = 1; union(); x.union(y); } union U<T> { t: T } union V where: {}", "union U, union V"},
      // Keywords as raw identifiers and inside literals are not items.
      {"fn r#struct() {} const S: &str = \"struct X;\";", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(c.source), c.found) << c.source;
}

TEST(ItemFinderTest, RecognisesTheDeriveAmongOthers) {
  struct Case {
    const char* source;
    const char* found;
  } cases[] = {
      {"#[derive(Plomeable)] struct A;", "struct A*"},
      {"#[derive(Debug, plome_derive::Plomeable, Clone)] struct A;", "struct A*"},
      {"#[derive(::plome_derive::Plomeable)] struct A;", "struct A*"},
      {"#[derive(Debug)]\n#[derive(Plomeable)]\n/// doc\npub enum A {}", "enum A*"},
      {"#[derive(Debug)] struct A; #[derive(other::Plomeable, NotPlomeable)] struct B;", "struct A, struct B"},
      // An attribute before an item that ended with `;` belongs to the next one only.
      {"#[derive(Plomeable)] struct A; struct B;", "struct A*, struct B"},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(c.source), c.found) << c.source;
}

TEST(ItemFinderTest, MacroBodies) {
  const char* source =
      "macro_rules! m { () => { struct InRules; } }\n"
      "m! { struct InCall; }\n"
      "fn f() { vec![{ enum InBrackets {} }]; }\n"
      "#![allow(dead_code)] struct After;";
  EXPECT_EQ(summary(source), "struct After");
  EXPECT_EQ(summary(source, MacroCalls::LookInside), "struct InCall!, enum InBrackets!, struct After");
}

TEST(ItemFinderTest, TakesTheWholeItemWithoutItsDeriveAttributes) {
  struct Case {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"#[derive(Plomeable)] #[plome(prove_covariance_manually)] pub struct A<'a>(&'a u8); fn f() {}",
       "# [ plome ( prove_covariance_manually ) ] pub struct A < 'a > ( & 'a u8 ) ;"},
      {"/// Doc.\n#[derive(Clone)]\npub(crate) enum E { X = 1 } struct Next;",
       "# [ doc = \" Doc.\" ] pub ( crate ) enum E { X = 1 }"},
      // Braces inside generics or the where clause do not end the item; `->` is not a `>`.
      {"struct S<const N: usize = { 3 }> where T: Tr<{ N }>, F: Fn() -> u8 { f: F } struct Next;",
       "struct S < const N : usize = { 3 } > where T : Tr < { N } >, F : Fn ( ) -> u8 { f : F }"},
      {"struct T<A>(A) where A: Tr<{ 1 }>; struct Next;", "struct T < A > ( A ) where A : Tr < { 1 } >;"},
      {"union U where T: Copy { a: T } fn f() {}", "union U where T : Copy { a : T }"},
      {"#![inner] struct Unit;", "struct Unit ;"},
  };
  for (const Case& c : cases) EXPECT_EQ(first_item_tokens(c.source), c.tokens) << c.source;
}

TEST(ItemFinderTest, ItemTokensAreNumberedAsTheCompilerWouldHandThemOver) {
  lexer::LexResult lexed = lexer::lex("fn f() {}\n#[derive(Plomeable)]\nstruct S(u8);");
  std::vector<FoundItem> items = find_items(lexed.tokens);
  ASSERT_EQ(items.size(), 1u);
  std::vector<uint32_t> origin;
  TokenBuffer tokens = item_tokens(lexed.tokens, items[0], &origin);
  ASSERT_EQ(tokens.size(), origin.size());
  for (uint32_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens.tokens()[k];
    if (t.is_close()) continue;
    EXPECT_EQ(t.span, input_span(k));
    EXPECT_EQ(t.source, k);
    EXPECT_EQ(t.text, lexed.tokens.tokens()[origin[k]].text);
  }
  // The Close of `(u8)` carries its Open's span and source.
  EXPECT_EQ(tokens.tokens()[4].span, tokens.tokens()[2].span);
  EXPECT_EQ(lexed.positions[origin[0]], (lexer::LineCol{3, 1}));
}

}  // namespace
}  // namespace plome::tools
