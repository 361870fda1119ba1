// The pattern grammar: each form's tree, patterns that must parse and render back as written,
// and malformed patterns with their messages.
#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "parser.h"

namespace plome {
namespace {

using testing::parse_dump;
using testing::round_trip_mismatch;

struct Case {
  const char* source;
  const char* expected;
};

TEST(PatTree, EachFormHasItsLayout) {
  const Case cases[] = {
      {"x", "(IdentPat x)"},
      {"ref mut x", "(IdentPat ref mut x)"},
      {"mut x @ Some(_)", "(IdentPat mut x @ (TupleStructPat (Path (PathSegment Some)) ( (WildcardPat _) )))"},
      {"_", "(WildcardPat _)"},
      {"..", "(RestPat . .)"},
      {"-1", "(LiteralPat - 1)"},
      {"-2.5", "(LiteralPat - 2.5)"},
      {"b'a'", "(LiteralPat b'a')"},
      {"false", "(LiteralPat false)"},
      {"0..=9", "(RangePat (LiteralPat 0) . . = (LiteralPat 9))"},
      {"-5..-1", "(RangePat (LiteralPat - 5) . . (LiteralPat - 1))"},
      {"0...9", "(RangePat (LiteralPat 0) . . . (LiteralPat 9))"},
      {"5..", "(RangePat (LiteralPat 5) . .)"},
      {"..=5", "(RangePat . . = (LiteralPat 5))"},
      {"..5", "(RangePat . . (LiteralPat 5))"},
      {"A..=b::C",
       "(RangePat (PathPat (Path (PathSegment A))) . . = (PathPat (Path (PathSegment b) : : (PathSegment "
       "C))))"},
      {"a::B", "(PathPat (Path (PathSegment a) : : (PathSegment B)))"},
      {"<T as Tr>::C",
       "(PathPat (QSelf < (PathType (Path (PathSegment T))) as (Path (PathSegment Tr)) >) (Path : : "
       "(PathSegment C)))"},
      {"Self", "(PathPat (Path (PathSegment Self)))"},
      {"Some(x, ..)", "(TupleStructPat (Path (PathSegment Some)) ( (IdentPat x) , (RestPat . .) ))"},
      {"S { a, b: 1, ref mut c, 0: d, .. }",
       "(StructPat (Path (PathSegment S)) { (FieldPat a) , (FieldPat b : (LiteralPat 1)) , (FieldPat ref mut c) , "
       "(FieldPat 0 : (IdentPat d)) , . . })"},
      {"S { #[cfg(a)] b, #[cfg(c)] .. }",
       "(StructPat (Path (PathSegment S)) { (FieldPat (Attr # [ (Path (PathSegment cfg)) (TokenTrees ( a )) ]) b) , "
       "(Attr # [ (Path (PathSegment cfg)) (TokenTrees ( c )) ]) . . })"},
      {"S { box x }", "(StructPat (Path (PathSegment S)) { (FieldPat box x) })"},
      {"()", "(TuplePat ( ))"},
      {"(a)", "(ParenPat ( (IdentPat a) ))"},
      {"(a,)", "(TuplePat ( (IdentPat a) , ))"},
      {"(..)", "(TuplePat ( (RestPat . .) ))"},
      {"(a, b)", "(TuplePat ( (IdentPat a) , (IdentPat b) ))"},
      {"[first, rest @ ..]", "(SlicePat [ (IdentPat first) , (IdentPat rest @ (RestPat . .)) ])"},
      {"&mut x", "(RefPat & mut (IdentPat x))"},
      {"&&x", "(RefPat & (RefPat & (IdentPat x)))"},
      {"A | B", "(OrPat (IdentPat A) | (IdentPat B))"},
      {"| A | B", "(OrPat | (IdentPat A) | (IdentPat B))"},
      {"| A", "(OrPat | (IdentPat A))"},
      {"x @ 1..=5 | x @ 10..",
       "(OrPat (IdentPat x @ (RangePat (LiteralPat 1) . . = (LiteralPat 5))) | (IdentPat x @ "
       "(RangePat (LiteralPat 10) . .)))"},
      {"const { N + 1 }",
       "(ConstBlockPat const (BlockExpr { (ExprStmt (BinaryExpr (PathExpr (Path (PathSegment N))) "
       "+ (LiteralExpr 1))) }))"},
      {"m!(x)", "(MacroCall (Path (PathSegment m)) ! (TokenTrees ( x )))"},
      {"⟦x⟧", "(GroupPat ⟦ (IdentPat x) ⟧)"},
      {"⟦1⟧..=9",
       "(RangePat (GroupPat ⟦ (LiteralPat 1) ⟧) . . = "
       "(LiteralPat 9))"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_pattern), c.expected) << c.source;
}

TEST(PatTree, ClosureParametersTakeNoTopLevelAlternatives) {
  EXPECT_EQ(parse_dump("(A | B)", parse_pattern_no_top_alt), "(ParenPat ( (OrPat (IdentPat A) | (IdentPat B)) ))");
  EXPECT_EQ(parse_dump("A | B", parse_pattern_no_top_alt), "error: unexpected token @ |#1");
}

const char* const kValidPatterns[] = {
    "Some(Ok(x)) | None",
    "(a, [b, c @ .., d], S { e: &mut f, .. })",
    "Foo::Bar { x: 0..=9 | 20.., ref y, .. }",
    "E::<T>::V(_, _)",
    "[..]",
    "&[a, b]",
    "\"s\" | b\"t\" | c\"u\"",
    "'a'..='z' | 'A'..='Z'",
    "core::u8::MAX",
    "r#type @ r#match",
    "ref r @ (a, b)",
    "$crate::A",
    "S { 0: a, 1: b }",
};

TEST(PatValid, PatternsParseAndRenderBackAsWritten) {
  testing::expect_parse_and_round_trip(std::begin(kValidPatterns), std::end(kValidPatterns), parse_pattern);
}

TEST(PatErrors, MalformedPatternsReportTheOffendingToken) {
  const Case cases[] = {
      {"", "error: unexpected end of input, expected pattern @ end"},
      {"if", "error: expected pattern @ if#0"},
      {"- x", "error: expected literal @ x#1"},
      {"...", "error: expected pattern @ .#0"},
      {"0..=", "error: unexpected end of input, expected pattern @ end"},
      {"{ a }", "error: expected pattern @ {#0"},
      {"(a b)", "error: expected `,` or `)` @ b#2"},
      {"S { a b }", "error: expected `,` or `}` @ b#3"},
      {"S { .., a }", "error: unexpected token @ ,#4"},
      {"ref 1", "error: expected identifier @ 1#1"},
      {"x @", "error: unexpected end of input, expected pattern @ end"},
      {"A || B", "error: unexpected token @ |#1"},
      {"<T>", "error: unexpected end of input, expected `::` @ end"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source, parse_pattern), c.expected) << c.source;
}

}  // namespace
}  // namespace plome
