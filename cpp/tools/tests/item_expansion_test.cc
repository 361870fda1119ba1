// One derive run per found item: each outcome, and messages placed in the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "item_expansion.h"
#include "render_text.h"

namespace plome::tools {
namespace {

// The result's tokens point into `lexed` and `arena`, so all three are kept together, with
// `result` declared last and destroyed first.
struct DeriveRun {
  lexer::LexResult lexed;
  Arena arena;
  ItemExpansion result;
};

// Expands the last item found in `source`.
std::unique_ptr<DeriveRun> run(std::string_view source) {
  auto r = std::make_unique<DeriveRun>();
  r->lexed = lexer::lex(source);
  std::vector<FoundItem> items = find_items(r->lexed.tokens);
  EXPECT_FALSE(items.empty()) << source;
  // If no item is found, the result keeps its defaults: Expanded, without tokens or messages.
  if (!items.empty()) r->result = expand_item(r->arena, r->lexed, items.back());
  return r;
}

TEST(ItemExpansionTest, Outcomes) {
  struct Case {
    const char* source;
    Outcome outcome;
    const char* message;  // the first message, or the start of the impl's text
    lexer::LineCol at;
  } cases[] = {
      {"#[derive(Plomeable)]\nstruct S;", Outcome::Expanded, "unsafe impl < 'plome", {}},
      {"#[derive(Plomeable)]\nstruct S<'a, 'b>(&'a &'b u8);", Outcome::Rejected,
       "derive(Plomeable) cannot have multiple lifetime parameters", {2, 9}},
      {"fn f() {}\n#[derive(Plomeable)]\nstruct S { x: u8 y: u8 }", Outcome::ParseError, "", {3, 18}},
      {"#[derive(Plomeable)]\nunion U<'a, 'b> { x: &'a &'b u8 }", Outcome::UnionPanic,
       "the structure walker could not build its view of the item: "
       "Error(\"unexpected unsupported untagged union\")",
       {2, 1}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DeriveRun> r = run(c.source);
    EXPECT_EQ(outcome_name(r->result.outcome), outcome_name(c.outcome)) << c.source;
    if (c.outcome == Outcome::Expanded) {
      EXPECT_EQ(render_tokens(r->result.tokens).rfind(c.message, 0), 0u) << render_tokens(r->result.tokens);
      continue;
    }
    // ASSERT leaves the test here, because the lines below read messages[0].
    ASSERT_FALSE(r->result.messages.empty()) << c.source;
    if (*c.message) {
      EXPECT_EQ(r->result.messages[0].text, c.message) << c.source;
    }
    EXPECT_EQ(r->result.messages[0].at, c.at) << c.source << ": " << r->result.messages[0].text;
  }
}

}  // namespace
}  // namespace plome::tools
