// The builder's templates: Rust text read into the very tokens that a run of single-token calls
// writes, spacing, groups and spans included.
#include "token_builder.h"

#include <gtest/gtest.h>

#include "arena.h"
#include "spaced_tokens.h"
#include "syntax_build.h"

namespace plome {
namespace {

using testing::spaced;

TEST(TokenBuilderWrite, PunctuationWrittenTogetherIsJointUpToTheRunsLastCharacter) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const Case cases[] = {
      {"Self :: Output", "Self :: Output "},
      {":: <", ":: < "},
      {"x::<u8>", "x ::< u8 > "},
      {"-> & 'a", "-> & 'a "},
      {"&'a mut", "& 'a mut "},
      {"; #[inline]", "; # [ inline ] "},
      {"a => b, >", "a => b , > "},
      {"T: 'static + for<'x>", "T : 'static + for < 'x > "},
      {"fn f() {}", "fn f ( ) { } "},
      {"__plome_derive_any :: < X >", "__plome_derive_any :: < X > "},
  };
  Arena arena;
  for (const Case& c : cases) {
    TokenBuilder out(arena);
    out.write(c.text);
    EXPECT_EQ(spaced(out.tokens()), c.tokens) << c.text;
  }
}

TEST(TokenBuilderWrite, MatchesTheSingleTokenCalls) {
  Arena arena;
  TokenBuilder calls(arena);
  calls.ident("unsafe");
  calls.open(Delimiter::Brace);
  calls.punct("&");
  calls.lifetime("'a");
  calls.ident("mut");
  calls.punct("*");
  calls.open(Delimiter::Paren);
  calls.ident("self");
  calls.close();
  calls.close();
  calls.punct(";");
  TokenBuilder written(arena);
  written.write("unsafe { &'a mut *(self) } ;");
  ASSERT_EQ(written.tokens().size(), calls.tokens().size());
  for (size_t i = 0; i < calls.tokens().size(); ++i) {
    const Token& a = written.tokens()[i];
    const Token& b = calls.tokens()[i];
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.text, b.text) << i;
    EXPECT_EQ(a.spacing, b.spacing) << i;
    EXPECT_EQ(a.delim, b.delim) << i;
    EXPECT_EQ(a.tag, b.tag) << i;
    EXPECT_EQ(a.span, b.span) << i;
  }
}

TEST(TokenBuilderWrite, HolesAndGroupsAcrossWrites) {
  Arena arena;
  TokenBuilder inner(arena);
  inner.write("u8, u16");
  TokenBuilder out(arena);
  out.write("$0 < $1 , $2 > (", {Str("Name"), LifetimeText{"'plome"}, inner.tokens()});
  out.write("x");
  out.write(")");
  EXPECT_EQ(spaced(out.tokens()), "Name < 'plome , u8 , u16 > ( x ) ");
  TokenBuilder whole(arena);
  whole.write("Name < 'plome , u8 , u16 > (x)");
  ASSERT_EQ(out.tokens().size(), whole.tokens().size());
  for (size_t i = 0; i < out.tokens().size(); ++i) {
    EXPECT_EQ(out.tokens()[i].group_len, whole.tokens()[i].group_len) << i;
  }
}

TEST(TokenBuilderWrite, EveryTokenAndHoleTakesTheSpan) {
  Arena arena;
  TokenBuilder out(arena);
  Span span = kMixedSite;
  out.write(":: core ($0 $1)", {Str("x"), LifetimeText{"'a"}}, span);
  for (const Token& t : out.tokens()) EXPECT_EQ(t.span, span) << spaced(out.tokens());
}

// The holes that write more than one new token, or keep a span of their own: a copied token and
// a node keep theirs, a spanned identifier has its own, a string literal takes the write's, and
// the commas of a list are the call site's.
TEST(TokenBuilderWrite, TokenListAndLiteralHoles) {
  Arena arena;
  Token name = ident_token("Name");
  name.span = kMixedSite;
  Vec<const Token*> names(arena);
  names.push_back(&name);
  names.push_back(&name);
  Vec<const Node*> lts(arena);
  lts.push_back(make_lifetime(arena, LifetimeText{"'a"}));
  lts.push_back(make_lifetime(arena, LifetimeText{"'b"}));
  Span span = kSpanCallSiteAt | 1;
  Span located = kSpanCallSiteAt | 2;
  TokenBuilder out(arena);
  out.write("$0 :: < $1 > ($2) where $3 $4 { $5 }",
            {name, Hole::separated(lts), Hole::separated(names), Hole::terminated(lts), {"x", located},
             Hole::string_literal("say \"hi\"\n")},
            span);
  EXPECT_EQ(spaced(out.tokens()),
            "Name :: < 'a , 'b > ( Name , Name ) where 'a , 'b , x { \"say \\\"hi\\\"\\n\" } ");
  const Vec<Token>& t = out.tokens();
  ASSERT_EQ(t.size(), 26u);
  EXPECT_EQ(t[0].span, kMixedSite);   // Name
  EXPECT_EQ(t[1].span, span);         // ::
  EXPECT_EQ(t[5].span, kCallSite);    // 'a, the node's
  EXPECT_EQ(t[6].span, kCallSite);    // ,
  EXPECT_EQ(t[11].span, kMixedSite);  // Name
  EXPECT_EQ(t[21].span, kCallSite);   // the terminating ,
  EXPECT_EQ(t[22].span, located);     // x
  EXPECT_EQ(t[24].span, span);        // the literal
  EXPECT_EQ(t[24].kind, TokenKind::Literal);
}

}  // namespace
}  // namespace plome
