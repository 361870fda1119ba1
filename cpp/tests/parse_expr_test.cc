// The expression and statement grammar: precedence and associativity, each construct's tree,
// a table of valid expressions that must parse and render back into their own tokens,
// malformed input with its message, and the nesting limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_test_support.h"
#include "parser.h"
#include "token_buffer_builder.h"

namespace plome {
namespace {

using testing::parse_dump;
using testing::round_trip_mismatch;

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
  Error error(arena);
  const Node* node = parse_all(arena, Cursor::over(input->tokens), parse_expr, &error);
  if (!node) return "error: " + std::string(error.messages[0].text);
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

TEST(ExprPrecedence, ComparisonsAndRangesDoNotChain) {
  const Case cases[] = {
      {"a == b == c", "error: comparison operators cannot be chained @ =#4"},
      {"a < b > c", "error: comparison operators cannot be chained @ >#3"},
      {"a < b == c", "error: comparison operators cannot be chained @ =#3"},
      {"a..b..c", "error: range operators cannot be chained @ .#4"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_expr), c.expected) << c.source;
}

TEST(ExprTree, EachConstructHasItsLayout) {
  const Case cases[] = {
      {"1", "(LiteralExpr 1)"},
      {"true", "(LiteralExpr true)"},
      {"-1", "(UnaryExpr - (LiteralExpr 1))"},
      {"_", "(UnderscoreExpr _)"},
      {"a::b::<T>",
       "(PathExpr (Path (PathSegment a) : : (PathSegment b : : (GenericArgs < (PathType (Path "
       "(PathSegment T))) >))))"},
      {"<T as Tr>::C",
       "(PathExpr (QSelf < (PathType (Path (PathSegment T))) as (Path (PathSegment Tr)) >) (Path : "
       ": (PathSegment C)))"},
      {"(1)", "(ParenExpr ( (LiteralExpr 1) ))"},
      {"(1,)", "(TupleExpr ( (LiteralExpr 1) , ))"},
      {"()", "(TupleExpr ( ))"},
      {"[1, 2]", "(ArrayExpr [ (LiteralExpr 1) , (LiteralExpr 2) ])"},
      {"[0; N]", "(ArrayExpr [ (LiteralExpr 0) ; (PathExpr (Path (PathSegment N))) ])"},
      {"&raw const x", "(RefExpr & raw const (PathExpr (Path (PathSegment x))))"},
      {"&raw mut x", "(RefExpr & raw mut (PathExpr (Path (PathSegment x))))"},
      {"&raw", "(RefExpr & (PathExpr (Path (PathSegment raw))))"},
      {"x.0.1", "(FieldExpr (PathExpr (Path (PathSegment x))) . 0.1)"},
      {"x.f::<u8>(1)",
       "(MethodCallExpr (PathExpr (Path (PathSegment x))) . (PathSegment f : : (GenericArgs < "
       "(PathType (Path (PathSegment u8))) >)) (ArgList ( (LiteralExpr 1) )))"},
      {"S { a, b: 1, ..c }",
       "(StructExpr (Path (PathSegment S)) { (FieldInit a) , (FieldInit b : (LiteralExpr 1)) , "
       ". . (PathExpr (Path (PathSegment c))) })"},
      {"S { 0: x, .. }",
       "(StructExpr (Path (PathSegment S)) { (FieldInit 0 : (PathExpr (Path (PathSegment x)))) , . "
       ". })"},
      {"m!(a b)", "(MacroCall (Path (PathSegment m)) ! (TokenTrees ( a b )))"},
      {"x != y", "(BinaryExpr (PathExpr (Path (PathSegment x))) ! = (PathExpr (Path (PathSegment y))))"},
      {"{ let x = 1; x }",
       "(BlockExpr { (LetStmt let (IdentPat x) = (LiteralExpr 1) ;) (ExprStmt (PathExpr (Path "
       "(PathSegment x)))) })"},
      {"{ #![a] }", "(BlockExpr { (Attr # ! [ (Path (PathSegment a)) ]) })"},
      {"unsafe {}", "(BlockExpr unsafe { })"},
      {"const { 1 }", "(BlockExpr const { (ExprStmt (LiteralExpr 1)) })"},
      {"async move {}", "(BlockExpr async move { })"},
      {"'a: {}", "(BlockExpr (Label (Lifetime ' a) :) { })"},
      {"if a {} else if b {} else {}",
       "(IfExpr if (PathExpr (Path (PathSegment a))) (BlockExpr { }) else (IfExpr "
       "if (PathExpr (Path (PathSegment b))) (BlockExpr { }) else (BlockExpr { })))"},
      {"if x == S {}",
       "(IfExpr if (BinaryExpr (PathExpr (Path (PathSegment x))) = = (PathExpr (Path (PathSegment "
       "S)))) (BlockExpr { }))"},
      {"if (S {}) {}", "(IfExpr if (ParenExpr ( (StructExpr (Path (PathSegment S)) { }) )) (BlockExpr { }))"},
      {"match x { A => 1, B | C if c => {} _ => 2 }",
       "(MatchExpr match (PathExpr (Path (PathSegment x))) { (MatchArm (IdentPat A) = > (LiteralExpr 1) ,) (MatchArm "
       "(OrPat (IdentPat B) | (IdentPat C)) (MatchGuard if (PathExpr (Path (PathSegment c)))) = > (BlockExpr { })) "
       "(MatchArm (WildcardPat _) = > (LiteralExpr 2)) })"},
      {"'a: loop { break 'a 1 }",
       "(LoopExpr (Label (Lifetime ' a) :) loop (BlockExpr { (ExprStmt (BreakExpr break "
       "(Lifetime ' a) (LiteralExpr 1))) }))"},
      {"while let Some(x) = y {}",
       "(WhileExpr while (LetExpr let (TupleStructPat (Path (PathSegment Some)) ( "
       "(IdentPat x) )) = (PathExpr (Path (PathSegment y)))) (BlockExpr { }))"},
      {"for x in 0.. {}", "(ForExpr for (IdentPat x) in (RangeExpr (LiteralExpr 0) . .) (BlockExpr { }))"},
      {"continue 'a", "(ContinueExpr continue (Lifetime ' a))"},
      {"return", "(ReturnExpr return)"},
      {"|x, y: u8| x",
       "(ClosureExpr (ClosureParams | (ClosureParam (IdentPat x)) , (ClosureParam (IdentPat y) : "
       "(PathType (Path (PathSegment u8)))) |) (PathExpr (Path (PathSegment x))))"},
      {"static async move || 1", "(ClosureExpr static async move (ClosureParams | |) (LiteralExpr 1))"},
      {"for<'a> |x: &'a u8| -> u8 { 1 }",
       "(ClosureExpr (ForBinder for < (LifetimeParam (Lifetime ' a)) >) (ClosureParams | (ClosureParam (IdentPat x) : "
       "(RefType & (Lifetime ' a) (PathType (Path (PathSegment u8))))) |) (ReturnType - > (PathType (Path "
       "(PathSegment u8)))) (BlockExpr { (ExprStmt (LiteralExpr 1)) }))"},
      {"| | ()", "(ClosureExpr (ClosureParams | |) (TupleExpr ( )))"},
      {"⟦a⟧", "(GroupExpr ⟦ (PathExpr (Path (PathSegment a))) ⟧)"},
      {"async", "(PathExpr (Path (PathSegment async)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_expr), c.expected) << c.source;
}

TEST(ExprTree, ConstArgumentsTakeLiteralsBlocksAndPaths) {
  const Case cases[] = {
      {"3", "(ConstArg (LiteralExpr 3))"},
      {"-1", "(ConstArg (UnaryExpr - (LiteralExpr 1)))"},
      {"true", "(ConstArg (LiteralExpr true))"},
      {"{ N + 1 }",
       "(ConstArg (BlockExpr { (ExprStmt (BinaryExpr (PathExpr (Path (PathSegment N))) + (LiteralExpr "
       "1))) }))"},
      {"N", "(ConstArg (PathExpr (Path (PathSegment N))))"},
      {"⟦1⟧", "(ConstArg (GroupExpr ⟦ (LiteralExpr 1) ⟧))"},
      {"-x", "error: expected literal @ x#1"},
      {"N + 1", "error: unexpected token @ +#1"},
      {"(1)", "error: expected const argument @ (#0"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_const_arg), c.expected) << c.source;
}

TEST(StmtTree, StatementsEndAsTheirKindDemands) {
  const Case cases[] = {
      {";", "(EmptyStmt ;)"},
      {"let x;", "(LetStmt let (IdentPat x) ;)"},
      {"let x: u8 = 1;", "(LetStmt let (IdentPat x) : (PathType (Path (PathSegment u8))) = (LiteralExpr 1) ;)"},
      {"let Some(x) = y else { return };",
       "(LetStmt let (TupleStructPat (Path (PathSegment Some)) ( (IdentPat x) )) = (PathExpr (Path (PathSegment y))) "
       "else (BlockExpr { (ExprStmt (ReturnExpr return)) }) ;)"},
      {"#[a] let x = 1;", "(LetStmt (Attr # [ (Path (PathSegment a)) ]) let (IdentPat x) = (LiteralExpr 1) ;)"},
      {"x += 1;", "(ExprStmt (BinaryExpr (PathExpr (Path (PathSegment x))) + = (LiteralExpr 1)) ;)"},
      {"x", "(ExprStmt (PathExpr (Path (PathSegment x))))"},
      {"if a {}", "(ExprStmt (IfExpr if (PathExpr (Path (PathSegment a))) (BlockExpr { })))"},
      {"if a {};", "(ExprStmt (IfExpr if (PathExpr (Path (PathSegment a))) (BlockExpr { })) ;)"},
      {"m! {}", "(ExprStmt (MacroCall (Path (PathSegment m)) ! (TokenTrees { })))"},
      {"m!(x);", "(ExprStmt (MacroCall (Path (PathSegment m)) ! (TokenTrees ( x ))) ;)"},
      {"#[a] {}", "(ExprStmt (AttrExpr (Attr # [ (Path (PathSegment a)) ]) (BlockExpr { })))"},
      {"match x {}.f()",
       "(ExprStmt (MethodCallExpr (MatchExpr match (PathExpr (Path (PathSegment x))) { }) . "
       "(PathSegment f) (ArgList ( ))))"},
      {"fn f() {}", "(ItemStmt (TokenTrees fn f ( ) { }))"},
      {"#[inline] fn f() {}", "(ItemStmt (TokenTrees # [ inline ] fn f ( ) { }))"},
      {"fn f<T: Tr<{ N }>>() -> Foo<{ N }> where T: Fn() -> u8 {}",
       "(ItemStmt (TokenTrees fn f < T : Tr < { N } > > ( ) - > Foo < { N } > where T : Fn ( ) - > u8 { }))"},
      {"struct S(u8);", "(ItemStmt (TokenTrees struct S ( u8 ) ;))"},
      {"struct S<const N: usize = { 1 }> {}", "(ItemStmt (TokenTrees struct S < const N : usize = { 1 } > { }))"},
      {"use a::{b, c};", "(ItemStmt (TokenTrees use a : : { b , c } ;))"},
      {"const X: S = S { a: 1 };", "(ItemStmt (TokenTrees const X : S = S { a : 1 } ;))"},
      {"const fn f() {}", "(ItemStmt (TokenTrees const fn f ( ) { }))"},
      {"static mut X: u8 = 1;", "(ItemStmt (TokenTrees static mut X : u8 = 1 ;))"},
      {"pub(crate) type A = B;", "(ItemStmt (TokenTrees pub ( crate ) type A = B ;))"},
      {"impl<T> Tr for S<T> where T: A<B = u8> {}",
       "(ItemStmt (TokenTrees impl < T > Tr for S < T > where T : A < B = u8 > { }))"},
      {"macro_rules! m { () => {} }", "(ItemStmt (TokenTrees macro_rules ! m { ( ) = > { } }))"},
      {"macro_rules! m(() => {});", "(ItemStmt (TokenTrees macro_rules ! m ( ( ) = > { } ) ;))"},
      {"extern crate a;", "(ItemStmt (TokenTrees extern crate a ;))"},
      {"unsafe impl Send for S {}", "(ItemStmt (TokenTrees unsafe impl Send for S { }))"},
      {"union U { a: u8 }", "(ItemStmt (TokenTrees union U { a : u8 }))"},
      {"union.x;", "(ExprStmt (FieldExpr (PathExpr (Path (PathSegment union))) . x) ;)"},
      {"static || 1;", "(ExprStmt (ClosureExpr static (ClosureParams | |) (LiteralExpr 1)) ;)"},
      {"const { 1 }", "(ExprStmt (BlockExpr const { (ExprStmt (LiteralExpr 1)) }))"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_stmt), c.expected) << c.source;
}

TEST(StmtTree, BlockLikeExpressionsEndTheirStatement) {
  const Case cases[] = {
      {"{ { 1 } - 1 }",
       "(BlockExpr { (ExprStmt (BlockExpr { (ExprStmt (LiteralExpr 1)) })) (ExprStmt (UnaryExpr - "
       "(LiteralExpr 1))) })"},
      {"{ if a {} (x) }",
       "(BlockExpr { (ExprStmt (IfExpr if (PathExpr (Path (PathSegment a))) (BlockExpr { }))) "
       "(ExprStmt (ParenExpr ( (PathExpr (Path (PathSegment x))) ))) })"},
      {"{ m! {} [1] }",
       "(BlockExpr { (ExprStmt (MacroCall (Path (PathSegment m)) ! (TokenTrees { }))) (ExprStmt "
       "(ArrayExpr [ (LiteralExpr 1) ])) })"},
      {"{ 'a: loop {} x }",
       "(BlockExpr { (ExprStmt (LoopExpr (Label (Lifetime ' a) :) loop (BlockExpr { }))) "
       "(ExprStmt (PathExpr (Path (PathSegment x)))) })"},
      {"{ x; ; y }",
       "(BlockExpr { (ExprStmt (PathExpr (Path (PathSegment x))) ;) (EmptyStmt ;) (ExprStmt (PathExpr "
       "(Path (PathSegment y)))) })"},
      {"match x { A => {} B => 2, }",
       "(MatchExpr match (PathExpr (Path (PathSegment x))) { (MatchArm (IdentPat A) = "
       "> (BlockExpr { })) (MatchArm (IdentPat B) = > (LiteralExpr 2) ,) })"},
      {"match x { A => {} -1 => 2 }",
       "(MatchExpr match (PathExpr (Path (PathSegment x))) { (MatchArm (IdentPat A) "
       "= > (BlockExpr { })) (MatchArm (LiteralPat - 1) = > (LiteralExpr 2)) })"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_expr), c.expected) << c.source;
}

// Expressions as they stand in array lengths, const arguments and discriminants.
const char* const kValidExprs[] = {
    "N * 2",
    "core::mem::size_of::<T>() * 2 + 1",
    "{ const N: usize = 3; N }",
    "{ let mut n = 0; while n < 10 { n += 1; } n }",
    "{ let (a, b): (u8, u8) = (1, 2); a + b }",
    "{ let Some(x) = Some(1) else { panic!() }; x }",
    "if cfg!(x) { 1 } else { 2 }",
    "match X { Some(v) if v > 0 => v, Some(_) | None => 0 }",
    "match x { 0..=9 => 1, 10.. => 2, _ => 3 }",
    "[0u8; 4].len()",
    "(|| 5)()",
    "<u8 as Tr>::N + 1",
    "<T>::f()",
    "Foo::<{ N + 1 }>::BAR",
    "unsafe { ::core::mem::transmute::<u32, f32>(1) }",
    "x.0.1.2",
    "-1i32 as usize",
    "!0 >> 1",
    "1 << 3",
    "\"abc\".len()",
    "b\"ab\"[0]",
    "'a'",
    "async move { x.await }",
    "loop { break 5; }",
    "'outer: for i in 0..10 { for j in 0..i { if j == 3 { continue 'outer; } } }",
    "'a: { if c { break 'a 1; } 2 }",
    "#[cfg(a)] 1",
    "&mut v[..]",
    "a[..n]",
    "x?",
    "S { a: 1, ..Default::default() }",
    "Self { a }",
    "T::A { b: 1 }",
    "(1, \"a\", [2; 3])",
    "|a: &u8, (b, c): (u8, u8)| -> u8 { *a + b + c }",
    "move |x| x",
    "v.iter().map(|x| x * 2).sum::<u32>()",
    "{ fn f() -> u8 { 1 } f() }",
    "{ struct S; impl S { const N: u8 = 1; } S::N }",
    "{ use core::mem; mem::size_of::<u8>() }",
    "{ macro_rules! m { () => { 1 } } m!() }",
    "{ m! { x } 1 }",
    "{ let _ = 1; }",
    "{ let x = if a { 1 } else { 2 }; x }",
    "{ #![allow(unused)] 1 }",
    "&raw const x as *const u8 as usize",
    "&&&x",
    "a = b",
    "(a, b) = (b, a)",
    "_ = f()",
    "[a, .., b] = v",
    "x as *const u8",
    "x as Box<dyn Fn()>",
    "f::<'a, T, 3>()",
    "while let Some(x) = v.pop() {}",
    "if let Some(x) = y && let Ok(z) = w {}",
    "for (i, x) in v.iter().enumerate() {}",
    "return Err(e)?",
    "break",
    "{ 'a: loop { continue 'a } }",
    "const { 1 + 1 }",
    "async {}",
    "unsafe { *p }",
    "1.0.max(2.0)",
    "x.await",
    "..",
    "..=5",
    "a..=b",
    "$crate::f()",
    "⟦a + b⟧.f()",
    "f(⟦x⟧)",
    "{ ⟦x⟧; }",
    "format_args!(\"{}\", 1)",
    "vec![1, 2]",
    "r#type + r#match",
};

TEST(ExprValid, RealisticExpressionsParseAndRenderBackAsWritten) {
  testing::expect_parse_and_round_trip(std::begin(kValidExprs), std::end(kValidExprs), parse_expr);
}

TEST(ExprErrors, MalformedInputReportsTheOffendingToken) {
  const Case cases[] = {
      {"", "error: unexpected end of input, expected expression @ end"},
      {"1 +", "error: unexpected end of input, expected expression @ end"},
      {"struct", "error: expected expression @ struct#0"},
      {"#x", "error: expected expression @ ##0"},
      {"#[a]", "error: unexpected end of input, expected expression @ end"},
      {"1 2", "error: unexpected token @ 2#1"},
      {"(1 2)", "error: expected `,` or `)` @ 2#2"},
      {"f(1 2)", "error: expected `,` or `)` @ 2#3"},
      {"[1 2]", "error: expected `,`, `;` or `]` @ 2#2"},
      {"[1; 2; 3]", "error: unexpected token @ ;#4"},
      {"S { a b }", "error: expected `,` or `}` @ b#3"},
      {"S { + }", "error: expected field name @ +#2"},
      {"x.", "error: unexpected end of input, expected field name or tuple index @ end"},
      {"x.\"a\"", "error: expected field name or tuple index @ \"a\"#2"},
      {"x.1e5", "error: expected field name or tuple index @ 1e5#2"},
      {"x.f::<u8>", "error: unexpected end of input, expected `(` @ end"},
      {"|x y| x", "error: expected `,` or `|` @ y#2"},
      {"|x| -> u8 x", "error: expected `{` @ x#6"},
      {"a as", "error: unexpected end of input, expected type @ end"},
      {"if a", "error: unexpected end of input, expected `{` @ end"},
      {"if a {} else x", "error: expected `{` or `if` @ x#5"},
      {"match x { A => 1 B => 2 }", "error: expected `,` or `}` @ B#7"},
      {"match x { A 1 }", "error: expected `=>` @ 1#4"},
      {"match x", "error: unexpected end of input, expected `{` @ end"},
      {"for x v {}", "error: expected `in` @ v#2"},
      {"let", "error: unexpected end of input, expected pattern @ end"},
      {"let x 1", "error: expected `=` @ 1#2"},
      {"'a: x", "error: expected `{` @ x#3"},
      {"x ... y", "error: unexpected token @ .#1"},
      {"..=", "error: unexpected end of input, expected expression @ end"},
      {"{ a b }", "error: expected `;` @ b#2"},
      {"{ let x = 1 }", "error: unexpected end of input, expected `;` @ {#0"},
      {"{ fn f() }", "error: unexpected end of input, expected `{` or `;` @ {#0"},
      {"{ use a }", "error: unexpected end of input, expected `;` @ {#0"},
      {"{ , }", "error: expected expression @ ,#1"},
      {"unsafe x", "error: expected `{` @ x#1"},
      {"static x", "error: expected expression @ static#0"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_expr), c.expected) << c.source;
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
    Error error(arena);
    return parse_all(arena, Cursor::over(tokens), rule, &error) ? "ok" : std::string(error.messages[0].text);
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
