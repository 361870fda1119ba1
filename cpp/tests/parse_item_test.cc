// The item, attribute, visibility and generics grammar: tree shapes, a table of valid items
// that must parse and round-trip, malformed items and their messages.
#include <gtest/gtest.h>

#include <string>

#include "parse_test_support.h"

namespace plome {
namespace {

using testing::parse_dump;
using testing::round_trip_mismatch;

using testing::DumpCase;
using testing::expect_dumps;

#define PATH(name) "(PathType (Path (PathSegment " name ")))"
#define BOUND(name) "(TraitBound (Path (PathSegment " name ")))"
#define NONE_OPEN "\xE2\x9F\xA6"
#define NONE_CLOSE "\xE2\x9F\xA7"
// The source of an invisible group around `text`.
#define G(text) NONE_OPEN text NONE_CLOSE

TEST(ParseItemTest, ShapesOfStructsEnumsAndUnions) {
  const DumpCase cases[] = {
      {"struct S;", "(StructItem struct S ;)"},
      {"struct S(u8);", "(StructItem struct S (TupleFields ( (TupleField " PATH("u8") ") )) ;)"},
      {"struct S { a: u8, }", "(StructItem struct S (NamedFields { (NamedField a : " PATH("u8") ") , }))"},
      {"struct S<T> where T: X { a: T }",
       "(StructItem struct S (GenericParams < (TypeParam T) >) (WhereClause where (TypePredicate " PATH("T")
       " : (TypeBounds " BOUND("X") "))) (NamedFields { (NamedField a : " PATH("T") ") }))"},
      // A tuple struct's where clause follows its fields.
      {"struct S<T>(T) where T: X;",
       "(StructItem struct S (GenericParams < (TypeParam T) >) (TupleFields ( (TupleField " PATH("T")
       ") )) (WhereClause where (TypePredicate " PATH("T") " : (TypeBounds " BOUND("X") "))) ;)"},
      {"struct S where;", "(StructItem struct S (WhereClause where) ;)"},
      {"enum E { A, B(u8), C { x: u8 }, D = 1 }",
       "(EnumItem enum E (VariantList { (Variant A) , (Variant B (TupleFields ( (TupleField " PATH("u8")
       ") ))) , (Variant C (NamedFields { (NamedField x : " PATH("u8") ") })) , (Variant D (Discriminant = "
       "(LiteralExpr 1))) }))"},
      {"enum E {}", "(EnumItem enum E (VariantList { }))"},
      {"union U { a: u8 }", "(UnionItem union U (NamedFields { (NamedField a : " PATH("u8") ") }))"},
      {"struct r#union;", "(StructItem struct r#union ;)"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_item);
}

TEST(ParseItemTest, ShapesOfVisibilities) {
  const DumpCase cases[] = {
      {"pub struct S;", "(StructItem (Visibility pub) struct S ;)"},
      {"pub(crate) struct S;", "(StructItem (Visibility pub ( crate )) struct S ;)"},
      {"pub(self) struct S;", "(StructItem (Visibility pub ( self )) struct S ;)"},
      {"pub(super) struct S;", "(StructItem (Visibility pub ( super )) struct S ;)"},
      {"pub(in a::b) struct S;",
       "(StructItem (Visibility pub ( in (Path (PathSegment a) : : (PathSegment b)) )) struct S ;)"},
      {"crate struct S;", "(StructItem (Visibility crate) struct S ;)"},
      // In a tuple field, a group after `pub` that is no restriction is the field's type.
      {"struct S(pub (u8, u16));",
       "(StructItem struct S (TupleFields ( (TupleField (Visibility pub) (TupleType ( " PATH("u8") " , " PATH("u16")
       " ))) )) ;)"},
      {"struct S(pub (crate::A));",
       "(StructItem struct S (TupleFields ( (TupleField (Visibility pub) (ParenType ( (PathType (Path (PathSegment "
       "crate) : : (PathSegment A))) ))) )) ;)"},
      {"struct S(pub(crate) u8);",
       "(StructItem struct S (TupleFields ( (TupleField (Visibility pub ( crate )) " PATH("u8") ") )) ;)"},
      {"struct S(crate::A);",
       "(StructItem struct S (TupleFields ( (TupleField (PathType (Path (PathSegment crate) : : (PathSegment A)))) ))"
       " ;)"},
      // `$vis` fragments, empty or not, and a `$t:ty` fragment where a visibility could stand.
      {NONE_OPEN "pub" NONE_CLOSE " struct S;", "(StructItem (Visibility " NONE_OPEN " pub " NONE_CLOSE ") struct S ;)"},
      {NONE_OPEN NONE_CLOSE " struct S(" NONE_OPEN NONE_CLOSE " " NONE_OPEN "u8" NONE_CLOSE ");",
       "(StructItem (Visibility " NONE_OPEN " " NONE_CLOSE ") struct S (TupleFields ( (TupleField (Visibility " NONE_OPEN
       " " NONE_CLOSE ") (GroupType " NONE_OPEN " " PATH("u8") " " NONE_CLOSE ")) )) ;)"},
      // `$lt:lifetime` fragments keep their invisible delimiters around the Lifetime.
      {"struct S<" NONE_OPEN "'a" NONE_CLOSE ": " NONE_OPEN "'b" NONE_CLOSE ">(&" NONE_OPEN "'a" NONE_CLOSE " u8);",
       "(StructItem struct S (GenericParams < (LifetimeParam " NONE_OPEN " (Lifetime ' a) " NONE_CLOSE " : " NONE_OPEN
       " (Lifetime ' b) " NONE_CLOSE ") >) (TupleFields ( (TupleField (RefType & " NONE_OPEN " (Lifetime ' a) "
       NONE_CLOSE " " PATH("u8") ")) )) ;)"},
      {"struct S(" NONE_OPEN "u8" NONE_CLOSE ");",
       "(StructItem struct S (TupleFields ( (TupleField (GroupType " NONE_OPEN " " PATH("u8") " " NONE_CLOSE
       ")) )) ;)"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_item);
}

TEST(ParseItemTest, ShapesOfAttributes) {
  const DumpCase cases[] = {
      {"#[inline] struct S;", "(StructItem (Attr # [ (Path (PathSegment inline)) ]) struct S ;)"},
      {"#[doc = \"x\"] struct S;", "(StructItem (Attr # [ (Path (PathSegment doc)) = (TokenTrees \"x\") ]) struct S ;)"},
      {"/// x\nstruct S;", "(StructItem (Attr # [ (Path (PathSegment doc)) = (TokenTrees \" x\") ]) struct S ;)"},
      {"#[a::b(c, d)] struct S;",
       "(StructItem (Attr # [ (Path (PathSegment a) : : (PathSegment b)) (TokenTrees ( c , d )) ]) struct S ;)"},
      {"#[plome{x}] #[plome[y]] struct S;",
       "(StructItem (Attr # [ (Path (PathSegment plome)) (TokenTrees { x }) ]) (Attr # [ (Path (PathSegment plome)) "
       "(TokenTrees [ y ]) ]) struct S ;)"},
      {"#[unsafe(no_mangle)] struct S;",
       "(StructItem (Attr # [ (Path (PathSegment unsafe)) (TokenTrees ( no_mangle )) ]) struct S ;)"},
      {"#[a = concat!(\"x\")] struct S;",
       "(StructItem (Attr # [ (Path (PathSegment a)) = (TokenTrees concat ! ( \"x\" )) ]) struct S ;)"},
      {"#[" NONE_OPEN "a = 1" NONE_CLOSE "] struct S;",
       "(StructItem (Attr # [ " NONE_OPEN " (Path (PathSegment a)) = (TokenTrees 1) " NONE_CLOSE " ]) struct S ;)"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_item);
  EXPECT_EQ(parse_dump("#![allow(x)]", parse_attrs), "(Attr # ! [ (Path (PathSegment allow)) (TokenTrees ( x )) ])");
  EXPECT_EQ(parse_dump("#![allow(x)]", parse_outer_attrs), "error: unexpected token @ ##0");
}

#define PARAMS(params) "(StructItem struct S (GenericParams < " params " >) ;)"

TEST(ParseItemTest, ShapesOfGenericParameters) {
  const DumpCase cases[] = {
      {"struct S<'a: 'b + 'c>;", PARAMS("(LifetimeParam (Lifetime ' a) : (Lifetime ' b) + (Lifetime ' c))")},
      {"struct S<'a:>;", PARAMS("(LifetimeParam (Lifetime ' a) :)")},
      {"struct S<T: ?Sized + 'a = u8>;",
       PARAMS("(TypeParam T : (TypeBounds (TraitBound ? (Path (PathSegment Sized))) + (Lifetime ' a)) = " PATH("u8")
              ")")},
      {"struct S<T:>;", PARAMS("(TypeParam T : (TypeBounds))")},
      {"struct S<#[cfg(x)] T>;", PARAMS("(TypeParam (Attr # [ (Path (PathSegment cfg)) (TokenTrees ( x )) ]) T)")},
      {"struct S<const N: usize = 3>;",
       PARAMS("(ConstParam const N : " PATH("usize") " = (ConstArg (LiteralExpr 3)))")},
      {"struct S<const N: i8 = -1>;",
       PARAMS("(ConstParam const N : " PATH("i8") " = (ConstArg (UnaryExpr - (LiteralExpr 1))))")},
      {"struct S<const N: usize = M>;",
       PARAMS("(ConstParam const N : " PATH("usize") " = (ConstArg (PathExpr (Path (PathSegment M)))))")},
      {"struct S<'a, T,>;", PARAMS("(LifetimeParam (Lifetime ' a)) , (TypeParam T) ,")},
      {"struct S<>;", "(StructItem struct S (GenericParams < >) ;)"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_item);
}

TEST(ParseItemTest, ShapesOfWherePredicates) {
  const DumpCase cases[] = {
      {"T : 'static", "(TypePredicate " PATH("T") " : (TypeBounds (Lifetime ' static)))"},
      {"'a: 'b + 'c", "(LifetimePredicate (Lifetime ' a) : (Lifetime ' b) + (Lifetime ' c))"},
      {"for<'a> F: Fn(&'a u8)",
       "(TypePredicate (ForBinder for < (LifetimeParam (Lifetime ' a)) >) " PATH("F")
       " : (TypeBounds (TraitBound (Path (PathSegment Fn (ParenArgs ( (RefType & (Lifetime ' a) " PATH("u8")
       ") )))))))"},
      {"T: for<'a> Tr<'a>",
       "(TypePredicate " PATH("T") " : (TypeBounds (TraitBound (ForBinder for < (LifetimeParam (Lifetime ' a)) >) "
       "(Path (PathSegment Tr (GenericArgs < (Lifetime ' a) >))))))"},
      {"Vec<T>: Clone", "(TypePredicate (PathType (Path (PathSegment Vec (GenericArgs < " PATH("T") " >)))) : "
                        "(TypeBounds " BOUND("Clone") "))"},
      {"T:", "(TypePredicate " PATH("T") " : (TypeBounds))"},
      {"T", "error: unexpected end of input, expected `:` @ end"},
      {"T: 'a,", "error: unexpected token @ ,#4"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_where_predicate);
}

// Every construct of the item grammar parses and renders back into exactly its tokens.
TEST(ParseItemTest, ValidItemsParseAndRoundTrip) {
  const char* const items[] = {
      "struct S;", "struct S();", "struct S {}", "pub struct S(pub u8, pub(crate) u16, u32,);",
      "struct S<'a, T: 'a + ?Sized, const N: usize>(&'a T, [u8; N]);",
      "struct S<T>(T) where T: Clone;", "struct S<T> where T: Clone;", "struct S<T> where T: Clone { t: T }",
      "struct S<T> where T: Clone, { t: T }", "struct S<T> where T: Clone, T: Copy;",
      "struct S<T>(T) where;", "struct S<'a, 'b: 'a, 'c: 'a + 'b +>(&'a &'b &'c ());",
      "struct S<T = u8, U: Default = Vec<T>>(T, U);", "struct S<T: Iterator<Item = u8>>(T);",
      "struct S<T>(T) where for<'a> &'a T: IntoIterator, T::Item: 'static, <T as Tr>::A: Send;",
      "struct S<F>(F) where F: for<'a> Fn(&'a u8) -> &'a u8 + Send + 'static;",
      "struct S<F: FnOnce() -> u8>(F);", "struct S<T: ~const Tr + const Tr + async Fn() + !Send>(T);",
      "struct S<T: (Tr) + (?Sized) + (for<'a> Tr<'a>)>(T);", "struct S<T: ?for<'a> Tr<'a>>(T);",
      "struct S<const N: usize = 3, const M: i32 = -1, const B: bool = { true }, const P: u8 = N>;",
      "struct S<const N: usize = { 1 + 2 }>([u8; N]);", "struct S<#[cfg(a)] 'a, #[cfg(b)] T, #[cfg(c)] const N: u8>;",
      "struct S<T>(PhantomData<fn() -> T>);", "struct S<T: Tr<A = u8, B: Clone, C<'x> = &'x u8>>(T);",
      "struct S<T>(T) where T: Tr<N = 3>;",
      "struct r#S { r#type: r#u8, r#struct: u8 }", "struct S<'r#a, r#T>(&'r#a r#T);",
      "#[derive(Plomeable)] #[plome(prove_covariance_manually)] struct S<'a>(&'a u8);",
      "/// Doc.\n/** Block doc. */\n#[doc = \"more\"] pub struct S;", "#[a::b::c] #[::a] #[r#type] #[a = 1] struct S;",
      "#[unsafe(no_mangle)] #[a(b = c, d(e))] #[a[b]] #[a{b}] #[a = -1] struct S;",
      "pub(crate) struct S;", "pub(self) struct S;", "pub(super) struct S;", "pub(in crate::a::b) struct S;",
      "pub(in super::super) struct S { pub(in self) x: u8 }", "crate struct S;",
      "struct S(pub (u8,), pub ((u8)), pub(crate) (u8), pub (crate::A));",
      "struct S { #[a] pub x: u8, #[b] pub(crate) y: u16, z: u32 }",
      "enum E {}", "enum E { A }", "enum E { A, }", "enum E { A, B(u8, u16), C { x: u8, y: u16 }, D = 4, }",
      "enum E { A = 1, B = -1, C = 1 << 4, D = { 1 + 2 }, E = N, F = $crate::N }",
      "enum E<T> where T: Clone { A(T), #[a] B { #[b] t: T }, #[c] C }",
      "enum E { A(), B {}, C() = 1 }", "enum E { A(pub u8), B { pub x: u8 } }", "pub enum E<'a, T: 'a> { A(&'a T) }",
      "union U { a: u8, b: u16 }", "pub union U<T: Copy> where T: Clone { t: T, u: u8 }",
      "struct S(Box<Tr + Send>, Box<Tr + 'static>, &'static (Tr + Sync), Box<for<'a> Fn(&'a u8)>);",
      "struct S<T>(dyn::Tr<T>, dyn Tr, Box<dyn Tr + Send>) where dyn Tr: Send;",
      "struct S($crate::A, $crate::b::C<$crate::D>);",
      "struct S(\xE2\x9F\xA6u8\xE2\x9F\xA7, Vec<\xE2\x9F\xA6T\xE2\x9F\xA7>);",
      "\xE2\x9F\xA6pub(crate)\xE2\x9F\xA7 struct S { \xE2\x9F\xA6\xE2\x9F\xA7 a: \xE2\x9F\xA6u8\xE2\x9F\xA7 }",
      "enum E { A = \xE2\x9F\xA6 1 \xE2\x9F\xA7 }", "#[doc = \xE2\x9F\xA6\"x\"\xE2\x9F\xA7] struct S;",
      "struct S<T: \xE2\x9F\xA6Tr\xE2\x9F\xA7>(T);", "struct S([u8; \xE2\x9F\xA6 N \xE2\x9F\xA7]);",
      "struct S<T>(A<\xE2\x9F\xA6 3 \xE2\x9F\xA7>, T);", "struct S(m!(a), n![b], o! {c});",
      "struct S(fn(u8) -> u8, unsafe extern \"C\" fn(*const u8, ...), for<'a> fn(&'a u8));",
      "struct S<'a>(&'a dyn Fn(&'a u8) -> &'a u8);", "struct S(impl Tr);", "struct S(<u8 as Tr>::A, <u8>::B);",
      "struct S<T>(T) where T: Tr + use<'a, T>;",
      // Token streams as the compiler hands them over from macro_rules! fragments.
      "#[" G("doc = \"d\"") "] #[" G("allow(dead_code)") "] " G("pub(crate)") " struct S<" G("'a") ", T: "
      G("::std::fmt::Debug") " + " G("'a") "> where " G("T") ": " G("'a") ", for<'x> T: Tr<'x> { x: &" G("'a") " "
      G("Vec<u8>") ", y: [u8; " G("1 + 2") "], z: [u8; " G("3") "], w: u8, v: Box<" G("::std::fmt::Debug") " + "
      G("'a") ">, u: $crate::Foo, t: T }",
      "struct S<'a, T>(A<" G("'a") ", T>, Box<" G("'a") " + Tr>, impl Tr + use<" G("'a") ">) where " G("'a") ": "
      G("'a") " + 'static, for<" G("'a") "> T: Tr;",
  };
  for (const char* item : items) EXPECT_EQ(round_trip_mismatch(item, parse_item), "") << item;
}

TEST(ParseItemTest, MalformedItemsGiveTheirMessage) {
  const DumpCase cases[] = {
      {"", "error: unexpected end of input, expected `struct`, `enum` or `union` @ end"},
      {"fn f() {}", "error: expected `struct`, `enum` or `union` @ fn#0"},
      {"pub fn f() {}", "error: expected `struct`, `enum` or `union` @ fn#1"},
      {"union;", "error: expected `struct`, `enum` or `union` @ union#0"},
      {"#![a] struct S;", "error: expected `struct`, `enum` or `union` @ ##0"},
      {"struct;", "error: expected identifier @ ;#1"},
      {"struct struct;", "error: expected identifier @ struct#1"},
      {"struct S", "error: unexpected end of input, expected `{`, `(` or `;` @ end"},
      {"struct S = 1;", "error: expected `{`, `(` or `;` @ =#2"},
      {"struct S where T: X", "error: unexpected end of input, expected `{` or `;` @ end"},
      {"struct S(u8)", "error: unexpected end of input, expected `;` @ end"},
      {"struct S(u8) {}", "error: expected `;` @ {#5"},
      {"struct S(u8 u16);", "error: expected `,` or `)` @ u16#4"},
      {"struct S(pub);", "error: unexpected end of input, expected type @ (#2"},
      {"struct S { a }", "error: unexpected end of input, expected `:` @ {#2"},
      {"struct S { a: u8 b: u8 }", "error: expected `,` or `}` @ b#6"},
      {"struct S { 1: u8 }", "error: expected identifier @ 1#3"},
      {"struct S; struct T;", "error: unexpected token @ struct#3"},
      {"struct S<T { }", "error: expected `,` or `>` @ {#4"},
      {"struct S<3>;", "error: expected generic parameter @ 3#3"},
      {"struct S<'a: T>;", "error: expected `,` or `>` @ T#6"},
      {"struct S<const N>;", "error: expected `:` @ >#5"},
      {"struct S<T: 'a 'b>;", "error: expected `,` or `>` @ '#7"},
      {"struct S where T X;", "error: expected `:` @ X#4"},
      {"struct S where T: X U: Y;", "error: expected `{` or `;` @ U#6"},
      {"enum E;", "error: expected `{` @ ;#2"},
      {"enum E { A B }", "error: expected `,` or `}` @ B#4"},
      {"enum E { A(u8) { } }", "error: expected `,` or `}` @ {#7"},
      {"union U;", "error: expected `{` @ ;#2"},
      {"union U(u8);", "error: expected `{` @ (#2"},
      {"#[a b] struct S;", "error: unexpected token @ b#3"},
      {"#[] struct S;", "error: unexpected end of input, expected identifier @ [#1"},
      {"#[a =] struct S;", "error: unexpected end of input, expected value @ [#1"},
      {"#[a(b) c] struct S;", "error: unexpected token @ c#6"},
      {"pub(in) struct S;", "error: unexpected end of input, expected identifier @ (#1"},
      {"pub(crate) pub struct S;", "error: expected `struct`, `enum` or `union` @ pub#4"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_item);
}

TEST(ParseItemTest, DeeplyNestedFieldTypesParseUpToALimit) {
  auto item_with_refs = [](size_t depth) {
    std::string source = "struct S<'a>(";
    for (size_t i = 0; i < depth; ++i) source += "&'a ";
    return source + "u8);";
  };
  EXPECT_EQ(round_trip_mismatch(item_with_refs(1000), parse_item), "");
  std::string result = parse_dump(item_with_refs(100000), parse_item);
  EXPECT_EQ(result.rfind("error: type nested too deeply @ ", 0), 0u) << result.substr(0, 200);
}

}  // namespace
}  // namespace plome
