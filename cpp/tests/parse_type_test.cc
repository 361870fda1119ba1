// The type, path and bound grammar: tree shapes, a table of valid types, malformed types and
// their messages, and the depth guard.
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

TEST(ParseTypeTest, ShapesOfTheBasicTypes) {
  const DumpCase cases[] = {
      {"u8", PATH("u8")},
      {"r#type", PATH("r#type")},
      {"&'a mut T", "(RefType & (Lifetime ' a) mut " PATH("T") ")"},
      {"&'r#a T", "(RefType & (Lifetime ' r#a) " PATH("T") ")"},
      {"&&T", "(RefType & (RefType & " PATH("T") "))"},
      {"*const T", "(PtrType * const " PATH("T") ")"},
      {"*mut T", "(PtrType * mut " PATH("T") ")"},
      {"[T]", "(SliceType [ " PATH("T") " ])"},
      {"[T; 4]", "(ArrayType [ " PATH("T") " ; (LiteralExpr 4) ])"},
      {"()", "(TupleType ( ))"},
      {"(T,)", "(TupleType ( " PATH("T") " , ))"},
      {"(T, U)", "(TupleType ( " PATH("T") " , " PATH("U") " ))"},
      {"(T)", "(ParenType ( " PATH("T") " ))"},
      {"!", "(NeverType !)"},
      {"_", "(InferType _)"},
      {"\xE2\x9F\xA6u8\xE2\x9F\xA7", "(GroupType \xE2\x9F\xA6 " PATH("u8") " \xE2\x9F\xA7)"},
      {"m!(a b)", "(MacroCall (Path (PathSegment m)) ! (TokenTrees ( a b )))"},
      {"a::m![x]", "(MacroCall (Path (PathSegment a) : : (PathSegment m)) ! (TokenTrees [ x ]))"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type);
}

TEST(ParseTypeTest, ShapesOfPaths) {
  const DumpCase cases[] = {
      {"::a::B", "(PathType (Path : : (PathSegment a) : : (PathSegment B)))"},
      {"$crate::A", "(PathType (Path (PathSegment $crate) : : (PathSegment A)))"},
      {"Self::A", "(PathType (Path (PathSegment Self) : : (PathSegment A)))"},
      {"Vec<T>", "(PathType (Path (PathSegment Vec (GenericArgs < " PATH("T") " >))))"},
      {"Vec::<T>", "(PathType (Path (PathSegment Vec : : (GenericArgs < " PATH("T") " >))))"},
      {"<T as Tr>::A",
       "(PathType (QSelf < " PATH("T") " as (Path (PathSegment Tr)) >) (Path : : (PathSegment A)))"},
      {"<T>::A", "(PathType (QSelf < " PATH("T") " >) (Path : : (PathSegment A)))"},
      {"Fn(A) -> B",
       "(PathType (Path (PathSegment Fn (ParenArgs ( " PATH("A") " ) (ReturnType - > " PATH("B") ")))))"},
      {"Fn::()", "(PathType (Path (PathSegment Fn : : (ParenArgs ( )))))"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type);
}

#define ARGS(args) "(PathType (Path (PathSegment A (GenericArgs < " args " >))))"

TEST(ParseTypeTest, ShapesOfGenericArguments) {
  const DumpCase cases[] = {
      {"A<'a>", ARGS("(Lifetime ' a)")},
      {"A<3>", ARGS("(ConstArg (LiteralExpr 3))")},
      {"A<-1>", ARGS("(ConstArg (UnaryExpr - (LiteralExpr 1)))")},
      {"A<true>", ARGS("(ConstArg (LiteralExpr true))")},
      {"A<\xE2\x9F\xA6 3 \xE2\x9F\xA7>", ARGS("(ConstArg (GroupExpr \xE2\x9F\xA6 (LiteralExpr 3) \xE2\x9F\xA7))")},
      {"A<\xE2\x9F\xA6'a\xE2\x9F\xA7>", ARGS("\xE2\x9F\xA6 (Lifetime ' a) \xE2\x9F\xA7")},
      {"A<N>", ARGS(PATH("N"))},
      {"A<Item = T>", ARGS("(AssocType Item = " PATH("T") ")")},
      {"A<Item<'a> = T>", ARGS("(AssocType Item (GenericArgs < (Lifetime ' a) >) = " PATH("T") ")")},
      {"A<N = 3>", ARGS("(AssocType N = (ConstArg (LiteralExpr 3)))")},
      {"A<Item: Clone>", ARGS("(AssocBound Item : (TypeBounds (TraitBound (Path (PathSegment Clone)))))")},
      {"A<Item<T>: Clone>",
       ARGS("(AssocBound Item (GenericArgs < " PATH("T") " >) : (TypeBounds (TraitBound (Path (PathSegment "
            "Clone)))))")},
      // A name with arguments that turns out to be a type gets its path built around it.
      {"A<B<C>::D>",
       ARGS("(PathType (Path (PathSegment B (GenericArgs < " PATH("C") " >)) : : (PathSegment D)))")},
      {"A<B<C> + Send>",
       ARGS("(TraitObjectType (TypeBounds (TraitBound (Path (PathSegment B (GenericArgs < " PATH("C") " >)))) + "
            "(TraitBound (Path (PathSegment Send)))))")},
      {"A<'a + Tr>", ARGS("(TraitObjectType (TypeBounds (Lifetime ' a) + (TraitBound (Path (PathSegment Tr)))))")},
      {"A<>", "(PathType (Path (PathSegment A (GenericArgs < >))))"},
      {"A<T,>", ARGS(PATH("T") " ,")},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type);
}

#define BOUND(name) "(TraitBound (Path (PathSegment " name ")))"

TEST(ParseTypeTest, ShapesOfTraitObjectsAndBounds) {
  const DumpCase cases[] = {
      {"dyn Tr + Send + 'a", "(TraitObjectType dyn (TypeBounds " BOUND("Tr") " + " BOUND("Send") " + (Lifetime ' a)))"},
      {"&dyn Tr", "(RefType & (TraitObjectType dyn (TypeBounds " BOUND("Tr") ")))"},
      // Edition 2015: a type named `dyn`, and trait objects without `dyn`.
      {"dyn", PATH("dyn")},
      {"dyn<T>", "(PathType (Path (PathSegment dyn (GenericArgs < " PATH("T") " >))))"},
      {"Tr + Send", "(TraitObjectType (TypeBounds " BOUND("Tr") " + " BOUND("Send") "))"},
      {"Tr +", "(TraitObjectType (TypeBounds " BOUND("Tr") " +))"},
      {"'a + Tr", "(TraitObjectType (TypeBounds (Lifetime ' a) + " BOUND("Tr") "))"},
      {"(Tr) + Send", "(TraitObjectType (TypeBounds (TraitBound ( (Path (PathSegment Tr)) )) + " BOUND("Send") "))"},
      {"for<'a> Tr<'a>",
       "(TraitObjectType (TypeBounds (TraitBound (ForBinder for < (LifetimeParam (Lifetime ' a)) >) (Path "
       "(PathSegment Tr (GenericArgs < (Lifetime ' a) >))))))"},
      {"impl Tr + use<'a, T>",
       "(ImplTraitType impl (TypeBounds " BOUND("Tr") " + (PreciseCapture use < (Lifetime ' a) , T >)))"},
      {"impl ?Sized", "(ImplTraitType impl (TypeBounds (TraitBound ? (Path (PathSegment Sized)))))"},
      {"impl ~const Tr", "(ImplTraitType impl (TypeBounds (TraitBound ~ const (Path (PathSegment Tr)))))"},
      {"impl (?Sized)", "(ImplTraitType impl (TypeBounds (TraitBound ( ? (Path (PathSegment Sized)) ))))"},
      {"impl Fn() -> u8 + Send",
       "(ImplTraitType impl (TypeBounds (TraitBound (Path (PathSegment Fn (ParenArgs ( ) (ReturnType - > " PATH("u8")
       "))))) + " BOUND("Send") "))"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type);
}

TEST(ParseTypeTest, ShapesOfFunctionPointers) {
  const DumpCase cases[] = {
      {"fn()", "(FnPtrType fn ( ))"},
      {"fn(u8) -> !", "(FnPtrType fn ( (FnPtrParam " PATH("u8") ") ) (ReturnType - > (NeverType !)))"},
      {"unsafe extern \"C\" fn(a: u8, ...)",
       "(FnPtrType unsafe extern \"C\" fn ( (FnPtrParam a : " PATH("u8") ") , (FnPtrVariadic . . .) ))"},
      {"extern fn(_: u8, #[a] args: ...)",
       "(FnPtrType extern fn ( (FnPtrParam _ : " PATH("u8") ") , (FnPtrVariadic (Attr # [ (Path (PathSegment a)) ]) "
       "args : . . .) ))"},
      {"for<'a> fn(&'a u8)",
       "(FnPtrType (ForBinder for < (LifetimeParam (Lifetime ' a)) >) fn ( (FnPtrParam (RefType & (Lifetime ' a) "
       PATH("u8") ")) ))"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type);
}

// Every construct of the type grammar parses and renders back into exactly its tokens.
TEST(ParseTypeTest, ValidTypesParseAndRoundTrip) {
  const char* const types[] = {
      "u8", "::std::collections::HashMap<K, V>", "crate::a::B", "self::A", "super::A", "$crate::a::B<T>",
      "Self", "Vec::<u8>", "r#type::r#struct", "&'static str", "&'_ T", "&mut [u8]", "&&&'a T",
      "*const *mut T", "[[u8; 4]; 2]", "[u8; N]", "[u8; {N + 1}]", "[u8; -1]", "[u8; $crate::N]",
      "(u8, (u16,), ())", "((u8))", "!", "_", "Vec<_>", "<T as Iterator>::Item",
      "<<T as A>::B as C<D>>::E", "<Vec<T>>::new", "<T>::A::B<C>", "<dyn Tr + Send as Tr>::A",
      "fn()", "fn(u8, u16,) -> u32", "unsafe fn()", "extern fn()", "extern \"C\" fn(*const u8, ...) -> i32",
      "unsafe extern \"system\" fn(a: u8, _: u16)", "for<'a, 'b> fn(&'a u8) -> &'b u8",
      "fn(#[cfg(x)] u8)", "fn(Self) -> Self", "fn() -> fn() -> u8", "fn(dyn Tr + Send)",
      "dyn Tr", "dyn Tr + Send", "dyn 'a + Tr", "dyn for<'a> Fn(&'a u8) -> &'a u8 + Send",
      "dyn ?Sized", "dyn (Tr) + Send", "dyn ::std::any::Any", "dyn Tr<Item = u8> + 'static",
      "impl Tr", "impl Iterator<Item = u8> + 'a", "impl Fn(u8) -> u8", "impl for<'a> Tr<'a>",
      "impl Tr + use<>", "impl use<'a, T, Self> + Tr", "impl ~const Tr", "impl const Tr", "impl async Fn()",
      "impl !Send", "impl ?for<'a> Tr", "Box<dyn Fn() + Send + Sync + 'static>", "Box<Tr + Send>",
      "Box<Tr<X> + 'static>", "Box<Fn(u8) -> u8 + Send>", "Box<for<'a> Fn(&'a u8)>", "Box<'a + Tr>",
      "Box<?Sized>", "&(Tr + Send)", "&'a (dyn Tr + 'a)", "(Tr) + Send", "dyn", "dyn<T>", "&dyn",
      "Iterator<Item = u8>", "A<Item<'a> = &'a u8>", "A<Item<T>: Clone + 'a>", "A<N = 3>", "A<N = {3}>",
      "A<'a, T, 3>", "A<-1, true, false, 'x'>", "A<{ N }>", "A<{ N * 2 }, M>", "A<'a + Tr>",
      "A<B<C<D>>>", "A<B<C>, D<E>>", "A<B<C>::D<E>>", "A<B::C<D>>", "A<Fn() -> u8>", "A<fn(u8) -> u8>",
      "A<(u8, u16)>", "A<[u8; 3]>", "A<dyn Tr>", "A<impl Tr>", "A<Item: ?Sized>", "A<Item:>", "A<'static>",
      "m!()", "m![]", "m! {}", "a::m!(x y z)", "$crate::m!(x)", "\xE2\x9F\xA6u8\xE2\x9F\xA7",
      "Vec<\xE2\x9F\xA6u8\xE2\x9F\xA7>", "&\xE2\x9F\xA6\xE2\x9F\xA6u8\xE2\x9F\xA7\xE2\x9F\xA7",
      "<\xE2\x9F\xA6T\xE2\x9F\xA7 as Tr>::A", "Box<\xE2\x9F\xA6Tr\xE2\x9F\xA7 + Send>",
      "A<\xE2\x9F\xA6 -1 \xE2\x9F\xA7>", "&'r#a r#u8", "Fn::(u8) -> u8", "FnMut(&mut u8)", "Fn(u8,)",
  };
  for (const char* type : types) EXPECT_EQ(round_trip_mismatch(type, parse_type), "") << type;
}

TEST(ParseTypeTest, TypesWithoutBoundsLeaveThePlus) {
  const DumpCase cases[] = {
      {"dyn Tr + Send", "error: unexpected token @ +#2"},
      {"impl Tr + Send", "error: unexpected token @ +#2"},
      {"Tr + Send", "error: unexpected token @ +#1"},
      {"(Tr) + Send", "error: unexpected token @ +#3"},
      {"dyn Tr", "(TraitObjectType dyn (TypeBounds " BOUND("Tr") "))"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type_no_bounds);
  // `&` and `->` take types without bounds, so `+` is left over.
  EXPECT_EQ(parse_dump("&Tr + Send", parse_type), "error: unexpected token @ +#2");
  EXPECT_EQ(parse_dump("fn() -> Tr + Send", parse_type), "error: unexpected token @ +#6");
}

TEST(ParseTypeTest, MalformedTypesGiveTheirMessage) {
  const DumpCase cases[] = {
      {"", "error: unexpected end of input, expected type @ end"},
      {"&'a", "error: unexpected end of input, expected type @ end"},
      {"{}", "error: expected type @ {#0"},
      {"3", "error: expected type @ 3#0"},
      {"fn", "error: unexpected end of input, expected `(` @ end"},
      {"u8 u16", "error: unexpected token @ u16#1"},
      {"*u8", "error: expected `const` or `mut` @ u8#1"},
      {"[u8 u16]", "error: expected `;` or `]` @ u16#2"},
      {"(u8 u16)", "error: expected `,` or `)` @ u16#2"},
      {"Vec<u8", "error: unexpected end of input, expected `,` or `>` @ end"},
      {"Vec<u8 u16>", "error: expected `,` or `>` @ u16#3"},
      {"<T as Tr", "error: unexpected end of input, expected `>` @ end"},
      {"<T Tr>::A", "error: expected `as` or `>` @ Tr#2"},
      {"<T>", "error: unexpected end of input, expected `::` @ end"},
      {"unsafe u8", "error: expected `fn` @ u8#1"},
      {"fn(u8 u16)", "error: expected `,` or `)` @ u16#3"},
      {"impl", "error: unexpected end of input, expected trait bound @ end"},
      {"impl 3", "error: expected trait bound @ 3#1"},
      {"dyn for<'a>", "error: unexpected end of input, expected path @ end"},
      {"dyn ?", "error: unexpected end of input, expected path @ end"},
      {"a::", "error: unexpected end of input, expected identifier @ end"},
      {"a::fn", "error: expected identifier @ fn#3"},
      {"Fn(u8) ->", "error: unexpected end of input, expected type @ end"},
      {"A<Item =>", "error: expected type @ >#4"},
      {"A<'a 'b>", "error: expected `,` or `>` @ '#4"},
      {"impl use<3>", "error: expected lifetime or identifier @ 3#3"},
      {"for<3> fn()", "error: expected generic parameter @ 3#2"},
      {"m!", "error: unexpected token @ !#1"},
  };
  expect_dumps(std::begin(cases), std::end(cases), parse_type);
}

TEST(ParseTypeTest, OtherPathStylesTakeTheirOwnArguments) {
  auto expr_path = [](Parser& p) { return parse_path(p, PathStyle::Expr); };
  auto mod_path = [](Parser& p) { return parse_path(p, PathStyle::Mod); };
  const DumpCase expr_cases[] = {
      {"a::<T>::b", "(Path (PathSegment a : : (GenericArgs < " PATH("T") " >)) : : (PathSegment b))"},
      {"a<T>", "error: unexpected token @ <#1"},
      {"a(T)", "error: unexpected token @ (#1"},
  };
  expect_dumps(std::begin(expr_cases), std::end(expr_cases), expr_path);
  const DumpCase mod_cases[] = {
      {"unsafe::r#type", "(Path (PathSegment unsafe) : : (PathSegment r#type))"},
      {"a::<T>", "error: expected identifier @ <#3"},
  };
  expect_dumps(std::begin(mod_cases), std::end(mod_cases), mod_path);
}

// The compiler hands over 1000 levels of nesting; far deeper input is an error, not a crash.
TEST(ParseTypeTest, DeepNestingParsesUpToALimit) {
  struct Shape {
    const char* open;
    const char* inner;
    const char* close;
    const char* too_deep;
  };
  const Shape shapes[] = {
      {"&'a ", "u8", "", "type nested too deeply"},
      {"(", "u8", ",)", "type nested too deeply"},
      {"(", "u8", ")", "type nested too deeply"},
      {"Vec<", "u8", ">", "type nested too deeply"},
      {"[", "u8", "; 1]", "type nested too deeply"},
      {"<", "T", " as Tr>::A", "type nested too deeply"},
      {"\xE2\x9F\xA6", "u8", "\xE2\x9F\xA7", "type nested too deeply"},
      {"fn() -> ", "u8", "", "type nested too deeply"},
      {"Tr<A: ", "Tr", ">", "bounds nested too deeply"},
  };
  for (const Shape& s : shapes) {
    auto deep = testing::nested_tokens(s.open, s.inner, s.close, 1000);
    EXPECT_EQ(parse_dump(*deep, parse_type).rfind("error", 0), std::string::npos) << s.open;
    EXPECT_EQ(round_trip_mismatch(*deep, parse_type), "") << s.open;
    std::string result = parse_dump(*testing::nested_tokens(s.open, s.inner, s.close, 100000), parse_type);
    EXPECT_EQ(result.rfind(std::string("error: ") + s.too_deep + " @ ", 0), 0u) << s.open << ": " << result;
  }
}

}  // namespace
}  // namespace plome
