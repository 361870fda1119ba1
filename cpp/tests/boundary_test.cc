// The C boundary, driven as the Rust side drives it: what comes back through
// `plome_derive_expand` is exactly what the core wrote, failures come back as statuses, and
// malformed records never crash the process the core runs in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "boundary_harness.h"
#include "ffi_output.h"
#include "keywords.h"
#include "lexer.h"
#include "lib.h"
#include "str_ostream.h"
#include "token_builder.h"

namespace plome {
namespace {

using testing::BoundaryOutput;
using testing::describe;
using testing::expand_at_boundary;

lexer::LexResult lex_ok(std::string_view source) {
  lexer::LexResult lexed = lexer::lex(source);
  EXPECT_TRUE(lexed.ok()) << source;
  return lexed;
}

// Every output form, both rejections that become compile errors, and the tokens that need
// care on the way out: raw identifiers, literals, lifetimes, every delimiter, copied tokens
// with a span of their own, and mixed-site paths.
const char* const kItems[] = {
    "struct Foo<T: Clone> where T: Copy { x: T }",
    "struct Foo<'a, T> { name: &'a str, items: Vec<T> }",
    "#[plome(prove_covariance_manually)] enum E<'a, T> { A(&'a T, [u8; 4]), B { r#type: &'a str }, C }",
    "#[plome(prove_covariance_manually)] struct r#S<'r#a> { x: for<'b> fn(&'b u8) -> &'a str, y: (u8,) }",
    "struct S<'a, 'b>(&'a u8, &'b u8);",
    "struct S<'a> { x: &'a u8 } struct",
    "struct S<'a> { x: &'a [u8; 1 + 2], y: b\"x\" }",
    "struct S<'a> where T:: { x: &'a u8 }",
};

TEST(BoundaryTest, HandsBackTheCoresTokens) {
  for (const char* source : kItems) {
    SCOPED_TRACE(source);
    lexer::LexResult lexed = lex_ok(source);
    Arena arena;
    Expansion direct = plomeable_derive(arena, Cursor::over(lexed.tokens));
    ASSERT_FALSE(direct.failure.panicked()) << direct.failure.panic_message();
    ASSERT_FALSE(direct.tokens.empty());
    BoundaryOutput out = expand_at_boundary(lexed.tokens);
    ASSERT_EQ(out.status, PLOME_STATUS_TOKENS) << out.message;
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(describe(out.tokens), describe(direct.tokens));
  }
}

// Output tokens written by hand, with spacings that the builder's own calls never make.
struct HandWritten {
  TokenBuilder& out;
  const Token& copied;  // an input identifier

  // Enough call-site tokens around a case for a text run to be worth it.
  void words() {
    for (const char* w : {"a", "b", "c", "d", "e", "f"}) out.ident(w);
  }
  void punct(char c, Spacing spacing) {
    Token t;
    t.kind = TokenKind::Punct;
    t.text = out.arena().copy_text(std::string_view(&c, 1));
    t.spacing = spacing;
    classify(t);
    out.token(t);
  }
};

// Runs of new call-site tokens go out as text, and what the compiler reads back from the text
// must be the very tokens the core wrote, spacing included; whatever text cannot say stays a
// record of its own.
TEST(BoundaryTest, TextRecordsReadBackAsTheTokensWritten) {
  struct Case {
    const char* name;
    void (*write)(HandWritten& w);
  } cases[] = {
      {"a whole impl at the call site",
       [](HandWritten& w) {
         w.out.ident("unsafe");
         w.out.ident("impl");
         w.out.punct("<");
         w.out.lifetime("'plome");
         w.out.punct(">");
         w.out.ident("r#type");
         w.out.open(Delimiter::Brace);
         w.out.ident("fn");
         w.out.punct("->");
         w.out.punct("::");
         w.out.open(Delimiter::Paren);
         w.out.write("$0", {Hole::string_literal("a \"b\"")});
         w.out.close();
         w.out.open(Delimiter::Bracket);
         w.out.close();
         w.out.close();
       }},
      {"characters that would start comments",
       [](HandWritten& w) {
         w.words();
         w.punct('/', Spacing::Joint);
         w.punct('/', Spacing::Alone);
         w.punct('/', Spacing::Joint);
         w.punct('*', Spacing::Alone);
         w.words();
       }},
      {"joint characters before what is not a character",
       [](HandWritten& w) {
         w.words();
         w.punct('#', Spacing::Joint);
         w.out.ident("x");
         w.punct('-', Spacing::Joint);
         w.out.open(Delimiter::Paren);
         w.words();
         w.punct(':', Spacing::Joint);
         w.out.close();
         w.words();
         w.punct(':', Spacing::Joint);
       }},
      {"apostrophes that are not lifetimes",
       [](HandWritten& w) {
         w.words();
         w.punct('\'', Spacing::Joint);
         w.out.ident("r#a");
         w.punct('\'', Spacing::Alone);
         w.words();
       }},
      {"a negative literal and an invisible group",
       [](HandWritten& w) {
         w.words();
         Token literal;
         literal.kind = TokenKind::Literal;
         literal.text = "-1";
         w.out.token(literal);
         w.out.open(Delimiter::None);
         w.words();
         w.out.close();
         w.words();
       }},
      {"groups holding tokens with other spans",
       [](HandWritten& w) {
         w.out.open(Delimiter::Brace);
         w.words();
         w.out.token(w.copied);
         w.words();
         w.out.close();
         w.out.open(Delimiter::Paren);
         w.out.ident("core", kMixedSite);
         w.words();
         w.out.close();
         w.out.open(Delimiter::Bracket, input_span(0));
         w.words();
         w.out.close();
         w.out.ident("located", call_site_located_at(input_span(0)));
         w.words();
       }},
  };
  lexer::LexResult input = lex_ok("x");
  size_t text_records = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    TokenBuilder out(arena);
    HandWritten w{out, input.tokens.tokens()[0]};
    c.write(w);
    OutputRecords records(arena);
    write_output_records(arena, out.tokens(), records);
    BoundaryOutput back;
    testing::read_records(input.tokens, records.tokens.data(), records.tokens.size(),
                          std::string_view(records.text.data(), records.text.size()), back);
    EXPECT_EQ(back.message, "");
    EXPECT_EQ(describe(back.tokens), describe(out.tokens()));
    for (const PlomeOutToken& r : records.tokens) text_records += r.kind == PLOME_TEXT;
    if (&c == &cases[0]) {
      EXPECT_EQ(records.tokens.size(), 1u);
    }
  }
  EXPECT_GE(text_records, 12u);
}

// The Rust side makes identifier #symbol once and copies it for every other record with that
// symbol, so a symbol must stand for exactly one text, and the numbers must stay below the
// count it sizes its table with.
TEST(BoundaryTest, EqualIdentifierTextsShareOneSymbol) {
  std::string source = "#[plome(prove_covariance_manually)] struct S<'a> {";
  for (int i = 0; i < 3000; ++i) source += " f" + std::to_string(i) + ": &'a u8,";
  source += " }";
  lexer::LexResult lexed = lex_ok(source);
  PlomeOutput raw;
  InputRecords in = input_records(lexed.tokens);
  plome_derive_expand(in.records.data(), in.records.size(), in.text.data(), in.text.size(), &raw);
  ASSERT_EQ(raw.status, PLOME_STATUS_TOKENS);
  std::map<std::string, uint32_t> symbol_of;
  std::map<uint32_t, std::string> text_of;
  for (size_t i = 0; i < raw.token_count; ++i) {
    const PlomeOutToken& r = raw.tokens[i];
    if (r.kind != PLOME_IDENT) continue;
    std::string text(raw.text + r.text_offset, r.text_len);
    ASSERT_LT(r.symbol, raw.symbol_count);
    EXPECT_EQ(symbol_of.emplace(text, r.symbol).first->second, r.symbol) << text;
    EXPECT_EQ(text_of.emplace(r.symbol, text).first->second, text) << r.symbol;
  }
  // Every binding name is there, each once.
  EXPECT_GE(symbol_of.size(), 3000u);
  EXPECT_EQ(symbol_of.size(), raw.symbol_count);
  plome_output_free(&raw);
}

TEST(BoundaryTest, UnionIsAPanicStatusWithTheWalkersMessage) {
  lexer::LexResult lexed = lex_ok("union U<'a, 'b> { x: &'a u8, y: &'b u8 }");
  BoundaryOutput out = expand_at_boundary(lexed.tokens);
  EXPECT_EQ(out.status, PLOME_STATUS_PANIC);
  const std::string end = "Error(\"unexpected unsupported untagged union\")";
  ASSERT_GE(out.message.size(), end.size());
  EXPECT_EQ(out.message.substr(out.message.size() - end.size()), end);
  EXPECT_TRUE(out.tokens.empty());
}

TEST(BoundaryTest, MalformedRecordsArePanicStatuses) {
  lexer::LexResult lexed = lex_ok("struct S { x: [u8; 2] }");
  const InputRecords good = input_records(lexed.tokens);
  ASSERT_EQ(expand_at_boundary(lexed.tokens, good).status, PLOME_STATUS_TOKENS);
  // Record 4 is the colon, record 5 opens the brackets and record 9 closes them.
  ASSERT_EQ(good.records[4].kind, PLOME_PUNCT);
  ASSERT_EQ(good.records[5].kind, PLOME_OPEN);
  ASSERT_EQ(good.records[9].kind, PLOME_CLOSE);
  struct Case {
    const char* name;
    void (*spoil)(InputRecords&);
  } cases[] = {
      {"a group never closed", [](InputRecords& in) { in.records.erase(in.records.begin() + 9); }},
      {"a close without its open", [](InputRecords& in) { in.records.erase(in.records.begin() + 5); }},
      {"an unknown record kind", [](InputRecords& in) { in.records[1].kind = 9; }},
      {"an out-only record kind", [](InputRecords& in) { in.records[1].kind = PLOME_COPY; }},
      {"an unknown delimiter", [](InputRecords& in) { in.records[5].flag = PLOME_DELIM_NONE + 1; }},
      {"an unknown spacing", [](InputRecords& in) { in.records[4].flag = PLOME_SPACING_JOINT + 1; }},
      {"punctuation of two characters", [](InputRecords& in) { in.records[4].text_len = 2; }},
      {"a text past the end", [](InputRecords& in) { in.records[1].text_offset = 1000; }},
      {"a text range that wraps around", [](InputRecords& in) { in.records[1].text_len = 0xFFFFFFFFu; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputRecords bad = good;
    c.spoil(bad);
    BoundaryOutput out = expand_at_boundary(lexed.tokens, bad);
    EXPECT_EQ(out.status, PLOME_STATUS_PANIC);
    EXPECT_EQ(out.message, "plome-derive: malformed token stream handed to the core");
  }
}

}  // namespace
}  // namespace plome
