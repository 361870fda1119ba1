// The expression skimmer's nesting limits, on token streams built directly: every group counts
// one level, so deep nesting is an error and never a stack overflow, while a run of any length
// at one level (prefix operators, chains of fields, assignments, closures) counts nothing. Where
// expressions end and what nodes they hold are fixtures under parser/.
#include <gtest/gtest.h>

#include <string>

#include "parser.h"
#include "syntax_verify.h"
#include "token_buffer_builder.h"

namespace plome {
namespace {

class DeepInput {
 public:
  void open(Delimiter d) { tokens_.open_group(d, kCallSite); }
  void close() { tokens_.close_group(); }
  void word(const char* text) { push(TokenKind::Ident, text, Spacing::Alone); }
  void literal(const char* text) { push(TokenKind::Literal, text, Spacing::Alone); }
  void punct(char c, Spacing spacing = Spacing::Alone) {
    static const char* const kChars = "+-&|=>.'";
    const char* at = kChars;
    while (*at != c) ++at;
    push(TokenKind::Punct, std::string_view(at, 1), spacing);
  }

  // The rule's result: "ok" or the error message.
  std::string parse(bool (*rule)(Parser&)) {
    TokenBuffer tokens = tokens_.finish();
    Arena arena;
    Failure failure(arena);
    if (const Node* node = parse_all(arena, Cursor::over(tokens), rule, failure)) {
      std::string problem = verify(*node);
      return problem.empty() ? "ok" : "layout: " + problem;
    }
    return std::string(failure.rejection().messages[0].text);
  }

 private:
  void push(TokenKind kind, std::string_view text, Spacing spacing) {
    Token t;
    t.kind = kind;
    t.text = text;
    t.spacing = spacing;
    tokens_.push(t);
  }
  TokenBufferBuilder tokens_;
};

// (((1 + 1) + 1) + 1)  or  { { { 1 + 1 } + 1 } + 1 }  and so on
std::string nested_groups(Delimiter d, int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) in.open(d);
  in.literal("1");
  for (int i = 0; i < depth; ++i) {
    in.punct('+');
    in.literal("1");
    in.close();
  }
  return in.parse(parse_expr);
}

// 1 + (1 + (1 + 1))
std::string right_nested_sums(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) {
    in.literal("1");
    in.punct('+');
    in.open(Delimiter::Paren);
  }
  in.literal("1");
  for (int i = 0; i < depth; ++i) in.close();
  return in.parse(parse_expr);
}

// The same `piece` `depth` times at one level, then `x`: - - - x   a = a = x   |x| |x| x
std::string flat_run(int depth, void (*piece)(DeepInput&)) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) piece(in);
  in.word("x");
  return in.parse(parse_expr);
}

void minus(DeepInput& in) { in.punct('-'); }
void reference(DeepInput& in) { in.punct('&'); }
void assignment(DeepInput& in) {
  in.word("a");
  in.punct('=');
}
void field(DeepInput& in) {
  in.word("f");
  in.punct('.');
}
void closure(DeepInput& in) {
  in.punct('|');
  in.word("x");
  in.punct('|');
}
void labeled_loop(DeepInput& in) {
  in.punct('\'', Spacing::Joint);
  in.word("l");
  in.word("loop");
  in.open(Delimiter::Brace);
  in.close();
  in.punct('+');
}

TEST(ExprNesting, AThousandLevelsParse) {
  EXPECT_EQ(nested_groups(Delimiter::Paren, 1000), "ok");
  EXPECT_EQ(nested_groups(Delimiter::Brace, 1000), "ok");
  EXPECT_EQ(nested_groups(Delimiter::None, 1000), "ok");
  EXPECT_EQ(right_nested_sums(1000), "ok");
}

TEST(ExprNesting, DeeperGroupsFailInsteadOfOverflowing) {
  const int too_deep = kMaxNesting + 10;
  EXPECT_EQ(nested_groups(Delimiter::Paren, too_deep), "expression nested too deeply");
  EXPECT_EQ(nested_groups(Delimiter::Bracket, too_deep), "expression nested too deeply");
  EXPECT_EQ(nested_groups(Delimiter::None, too_deep), "expression nested too deeply");
  EXPECT_EQ(nested_groups(Delimiter::Brace, too_deep), "block nested too deeply");
  EXPECT_EQ(right_nested_sums(too_deep), "expression nested too deeply");
  // Far past the limit the skimmer stops at the limit all the same.
  EXPECT_EQ(nested_groups(Delimiter::Paren, 100000), "expression nested too deeply");
  EXPECT_EQ(right_nested_sums(100000), "expression nested too deeply");
}

TEST(ExprNesting, RunsAtOneLevelCountNoDepth) {
  for (void (*piece)(DeepInput&) : {minus, reference, assignment, field, closure, labeled_loop})
    EXPECT_EQ(flat_run(100000, piece), "ok");
}

}  // namespace
}  // namespace plome
