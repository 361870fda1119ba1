// The Rust printer: readable layout, and text that lexes back to exactly the printed tokens.
#include <gtest/gtest.h>

#include <string>

#include "lexer.h"
#include "rust_printer.h"

namespace plome::tools {
namespace {

std::string print(std::string_view source) {
  lexer::LexResult lexed = lexer::lex(source);
  EXPECT_TRUE(lexed.ok()) << source;
  return print_rust(lexed.tokens.tokens());
}

TEST(RustPrinterTest, BreaksLinesAtBracesAndSemicolons) {
  EXPECT_EQ(print("unsafe impl<'a, T> plome::Plomeable<'a> for S<T> where T: 'static { type Output = S<T>; "
                  "#[inline] fn f(&self) -> [u8; 3] { match *self { S { x } => {} } } }"),
            "unsafe impl < 'a, T > plome :: Plomeable < 'a > for S < T > where T : 'static {\n"
            "    type Output = S < T >;\n"
            "    #[inline] fn f (& self) -> [u8; 3] {\n"
            "        match * self {\n"
            "            S {\n"
            "                x\n"
            "            } => {\n"
            "            }\n"
            "        }\n"
            "    }\n"
            "}\n");
}

// Every case lexes, prints and lexes again to the same tokens, spacing included.
TEST(RustPrinterTest, PrintedTextLexesBackToTheSameTokens) {
  const char* cases[] = {
      "a::b::<'a, 'static>(x) -> y => z ..= w ... ::c",
      "m!($($args)* ,); n!($x:tt ;); a*, b",
      "use a::{b};#[test] fn f() {}",
      "/// doc \"quoted\"\n//! inner\nstruct S;",
      "r#type r\"raw\" r#\"a \" b\"# b'x' '\\'' 1.0e3 1u8 c\"c\"",
      "x = !(-y) && &&z || |a| a; f(&mut *p, [0; N], {})",
      "a < -b, c<<d>>e, f >= g, h.0.1, i. 0",
  };
  for (const char* source : cases) {
    lexer::LexResult lexed = lexer::lex(source);
    ASSERT_TRUE(lexed.ok()) << source;
    std::string printed = print_rust(lexed.tokens.tokens());
    lexer::LexResult again = lexer::lex(printed);
    ASSERT_TRUE(again.ok()) << printed;
    const std::vector<Token>& a = lexed.tokens.tokens();
    const std::vector<Token>& b = again.tokens.tokens();
    ASSERT_EQ(a.size(), b.size()) << printed;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].kind, b[i].kind) << printed << " at token " << i;
      EXPECT_EQ(a[i].text, b[i].text) << printed << " at token " << i;
      EXPECT_EQ(a[i].spacing, b[i].spacing) << printed << " at token " << i;
    }
  }
}

TEST(RustPrinterTest, InvisibleGroupsPrintTheirContents) {
  std::vector<Token> tokens(5);
  tokens[0].kind = TokenKind::Open;
  tokens[0].delim = Delimiter::None;
  tokens[0].group_len = 4;
  tokens[1].text = "Vec";
  tokens[2].kind = TokenKind::Punct;
  tokens[2].text = "<";
  tokens[3].text = "u8";
  tokens[4].kind = TokenKind::Close;
  tokens[4].delim = Delimiter::None;
  tokens.push_back(tokens[2]);
  tokens.back().text = ">";
  EXPECT_EQ(print_rust(tokens), "Vec < u8 >\n");
}

}  // namespace
}  // namespace plome::tools
