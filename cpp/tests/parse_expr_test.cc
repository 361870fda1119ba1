// The expression grammar's precedence and associativity, shown as operator nodes in
// parentheses, and its nesting limits (each construct's tree, valid and malformed expressions
// and statements are fixtures under parser/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_test_support.h"
#include "parser.h"
#include "token_buffer_builder.h"

namespace plome {
namespace {


struct Case {
  const char* source;
  const char* expected;
};

// Operator nodes in parentheses, everything else as its tokens: `1 + 2 * 3` is `(1 + (2 * 3))`.
bool is_operator_node(NodeKind kind) {
  switch (kind) {
    case NodeKind::BinaryExpr:
    case NodeKind::UnaryExpr:
    case NodeKind::RefExpr:
    case NodeKind::CastExpr:
    case NodeKind::RangeExpr:
    case NodeKind::TryExpr:
    case NodeKind::FieldExpr:
    case NodeKind::CallExpr:
    case NodeKind::IndexExpr:
    case NodeKind::MethodCallExpr:
    case NodeKind::AwaitExpr:
    case NodeKind::ClosureExpr:
    case NodeKind::LetExpr:
    case NodeKind::ReturnExpr:
    case NodeKind::BreakExpr:
    case NodeKind::AttrExpr: return true;
    default: return false;
  }
}

// Appends one token, spaced as written closely: joint punctuation glues to what follows, and
// delimiters hug their contents.
void append_token(const Token& t, std::string& out, bool& glue) {
  static const char* const kOpen[] = {"(", "{", "[", "⟦"};
  static const char* const kClose[] = {")", "}", "]", "⟧"};
  if (!out.empty() && !glue && !t.is_close() && out.back() != '(') out += ' ';
  if (t.is_open())
    out += kOpen[static_cast<int>(t.delim)];
  else if (t.is_close())
    out += kClose[static_cast<int>(t.delim)];
  else
    out.append(t.text.data(), t.text.size());
  glue = t.is_open() || (t.is_punct() && t.joint());
}

void append_flat(const Node& node, std::string& out, bool& glue) {
  for (const Element& e : node) {
    if (e.node)
      append_flat(*e.node, out, glue);
    else
      append_token(*e.token, out, glue);
  }
}

void append_shape(const Node& node, std::string& out, bool& glue) {
  if (!is_operator_node(node.kind)) return append_flat(node, out, glue);
  if (!out.empty() && !glue && out.back() != '(') out += ' ';
  out += '(';
  glue = true;
  for (const Element& e : node) {
    if (e.node)
      append_shape(*e.node, out, glue);
    else
      append_token(*e.token, out, glue);
  }
  out += ')';
  glue = false;
}

std::string shape(const char* source) {
  std::unique_ptr<testing::SourceTokens> input = testing::tokens_of(source);
  if (!input->error.empty()) return "lex error: " + input->error;
  Arena arena;
  Failure failure(arena);
  const Node* node = parse_all(arena, Cursor::over(input->tokens), parse_expr, failure);
  if (!node) return "error: " + std::string(failure.rejection().messages[0].text);
  std::string out;
  bool glue = false;
  append_shape(*node, out, glue);
  return out;
}

TEST(ExprPrecedence, OperatorsGroupByPrecedenceAndAssociativity) {
  const Case cases[] = {
      {"1 + 2 * 3", "(1 + (2 * 3))"},
      {"1 * 2 + 3", "((1 * 2) + 3)"},
      {"a - b - c", "((a - b) - c)"},
      {"a / b % c", "((a / b) % c)"},
      {"a = b = c", "(a = (b = c))"},
      {"a += b -= c", "(a += (b -= c))"},
      {"a <<= b >>= c", "(a <<= (b >>= c))"},
      {"a = b + c", "(a = (b + c))"},
      {"a || b && c", "(a || (b && c))"},
      {"a && b || c", "((a && b) || c)"},
      {"a == b && c != d", "((a == b) && (c != d))"},
      {"a | b ^ c & d", "(a | (b ^ (c & d)))"},
      {"a & b == c", "((a & b) == c)"},
      {"a << b + c", "(a << (b + c))"},
      {"a >> b < c", "((a >> b) < c)"},
      {"a <= b", "(a <= b)"},
      {"a >= b", "(a >= b)"},
      {"-x as u8", "((- x) as u8)"},
      {"&x as *const u8", "((& x) as * const u8)"},
      {"x as u8 as u16", "((x as u8) as u16)"},
      {"x as u8 + 1", "((x as u8) + 1)"},
      {"a * b as u8", "(a * (b as u8))"},
      {"-x.f()", "(- (x . f ()))"},
      {"-x?", "(- (x ?))"},
      {"!*&mut x", "(!(*(& mut x)))"},
      {"&&x", "(&(& x))"},
      {"- -x", "(- (- x))"},
      {"a..b", "(a .. b)"},
      {"a + 1..b * 2", "((a + 1) .. (b * 2))"},
      {"a..", "(a ..)"},
      {"..b", "(.. b)"},
      {"..", "(..)"},
      {"a..=b", "(a ..= b)"},
      {"..=b", "(..= b)"},
      {"a = b..c", "(a = (b .. c))"},
      {"a || b..c", "((a || b) .. c)"},
      {"x = |y| y + 1", "(x = (| y | (y + 1)))"},
      {"return a + b", "(return (a + b))"},
      {"break 'a a = b", "(break 'a (a = b))"},
      {"let Some(x) = y && z", "((let Some (x) = y) && z)"},
      {"let x = a == b || c", "((let x = (a == b)) || c)"},
      {"#[a] x + y", "((# [a] x) + y)"},
      {"x.y.z", "((x . y) . z)"},
      {"f(a)(b)", "((f (a)) (b))"},
      {"v[i][j]", "((v [i]) [j])"},
      {"x?.y", "((x ?) . y)"},
      {"x.await?", "((x . await) ?)"},
      {"⟦1 + 1⟧ * 2", "(⟦1 + 1⟧ * 2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(c.source), c.expected) << c.source;
}

// ---- Nesting limits, on token streams built directly ----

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
    if (parse_all(arena, Cursor::over(tokens), rule, failure)) return "ok";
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

// (((1 + 1) + 1) + 1)
std::string nested_sums(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) in.open(Delimiter::Paren);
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

// { { { 1 } } }
std::string nested_blocks(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) in.open(Delimiter::Brace);
  in.literal("1");
  for (int i = 0; i < depth; ++i) in.close();
  return in.parse(parse_expr);
}

// ((((x))))  as a pattern
std::string nested_patterns(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) in.open(Delimiter::Paren);
  in.word("x");
  for (int i = 0; i < depth; ++i) in.close();
  return in.parse(parse_pattern);
}

// - - - x   and  & & & x
std::string prefix_chain(char op, int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) in.punct(op);
  in.word("x");
  return in.parse(parse_expr);
}

// a = a = a = b
std::string assignment_chain(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) {
    in.word("a");
    in.punct('=');
  }
  in.word("b");
  return in.parse(parse_expr);
}

// x.f.f.f
std::string field_chain(int depth) {
  DeepInput in;
  in.word("x");
  for (int i = 0; i < depth; ++i) {
    in.punct('.');
    in.word("f");
  }
  return in.parse(parse_expr);
}

// if a {} else if a {} else if a {}
std::string else_if_chain(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) {
    if (i > 0) in.word("else");
    in.word("if");
    in.word("a");
    in.open(Delimiter::Brace);
    in.close();
  }
  return in.parse(parse_expr);
}

// |x| |x| |x| x
std::string closure_chain(int depth) {
  DeepInput in;
  for (int i = 0; i < depth; ++i) {
    in.punct('|');
    in.word("x");
    in.punct('|');
  }
  in.word("x");
  return in.parse(parse_expr);
}

TEST(ExprNesting, AThousandLevelsParse) {
  EXPECT_EQ(nested_sums(1000), "ok");
  EXPECT_EQ(right_nested_sums(1000), "ok");
  EXPECT_EQ(nested_blocks(1000), "ok");
  EXPECT_EQ(nested_patterns(1000), "ok");
  EXPECT_EQ(prefix_chain('-', 1000), "ok");
  EXPECT_EQ(prefix_chain('&', 1000), "ok");
  EXPECT_EQ(assignment_chain(1000), "ok");
  EXPECT_EQ(field_chain(1000), "ok");
  EXPECT_EQ(else_if_chain(1000), "ok");
  EXPECT_EQ(closure_chain(1000), "ok");
}

TEST(ExprNesting, DeeperInputFailsInsteadOfOverflowing) {
  const int too_deep = kMaxNesting + 10;
  EXPECT_EQ(nested_sums(too_deep), "expression nested too deeply");
  EXPECT_EQ(right_nested_sums(too_deep), "expression nested too deeply");
  EXPECT_EQ(nested_blocks(too_deep), "block nested too deeply");
  EXPECT_EQ(nested_patterns(too_deep), "pattern nested too deeply");
  EXPECT_EQ(prefix_chain('-', too_deep), "expression nested too deeply");
  EXPECT_EQ(prefix_chain('&', too_deep), "expression nested too deeply");
  EXPECT_EQ(assignment_chain(too_deep), "expression nested too deeply");
  EXPECT_EQ(field_chain(too_deep), "expression nested too deeply");
  EXPECT_EQ(else_if_chain(too_deep), "expression nested too deeply");
  // The parameters of the innermost closure are the first to go past the limit.
  EXPECT_EQ(closure_chain(too_deep), "pattern nested too deeply");
  // Far past the limit the parser stops at the limit all the same.
  EXPECT_EQ(nested_sums(100000), "expression nested too deeply");
  EXPECT_EQ(prefix_chain('-', 100000), "expression nested too deeply");
}

}  // namespace
}  // namespace plome
