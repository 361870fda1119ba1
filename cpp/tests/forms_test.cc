// The three output forms, end to end: Rust source is lexed, the derive runs on it, and its
// output is compared as canonical token text (single spaces; `::`, `->`, `=>` and lifetimes
// glued because their characters are joint).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"
#include "forms.h"
#include "lexer.h"
#include "lib.h"
#include "parser.h"
#include "render_text.h"
#include "str_ostream.h"

namespace plome {
namespace {

// One derive invocation on Rust source.
class Derive {
 public:
  // Members are built in declared order, input, arena, expansion, so the derive finds finished
  // tokens and an arena here. It runs even on source that does not lex; the checks in the body
  // report that afterwards.
  explicit Derive(std::string_view source)
      : input_(lexer::lex(source)), expansion_(plomeable_derive(arena_, Cursor::over(input_.tokens))) {
    EXPECT_TRUE(input_.ok()) << source;
    EXPECT_FALSE(expansion_.failure.panicked()) << expansion_.failure.panic_message();
  }

  std::string text() const { return render_tokens(expansion_.tokens); }
  const Vec<Token>& tokens() const { return expansion_.tokens; }
  const Token& input(size_t i) const { return input_.tokens.tokens()[i]; }

 private:
  // The order of these three matters: the initialiser of `expansion_` reads `input_` and `arena_`,
  // and C++ initialises members in declaration order whatever the constructor's list says. Moving
  // `expansion_` up would run the derive on objects not yet built.
  lexer::LexResult input_;
  Arena arena_;
  Expansion expansion_;
};

std::string derive(std::string_view source) { return Derive(source).text(); }

// The text of `source`'s `unsafe impl` up to the brace that opens its body, that brace included.
std::string head(std::string_view source) {
  std::string text = derive(source);
  // The output must hold an `unsafe impl`: without one, find gives npos and substr throws
  // std::out_of_range. Cutting here also drops the located checks that stand before the impl in
  // the automatic form.
  text = text.substr(text.find("unsafe impl"));
  // The first ` {` ends the head, so a predicate with a brace of its own would cut it short. The +
  // 2 below keeps the space and the brace, which shows that nothing follows the last predicate.
  size_t brace = text.find(" {");
  return brace == std::string::npos ? text : text.substr(0, brace + 2);
}

bool contains(const std::string& text, std::string_view piece) { return text.find(piece) != std::string::npos; }

// ---- The lifetime-free form ----

TEST(FormLifetimeFree, WorkedExample) {
  // `T : Clone` stays in the parameter list and `T : Copy` follows the added `T : 'static`. With
  // no lifetime to change, Output is Self, so the methods pass their argument through and need no
  // transmute. `'plome` is declared for the trait alone and is not among the arguments of Foo.
  EXPECT_EQ(derive("struct Foo<T: Clone> where T: Copy { x: T }"),
            "unsafe impl < 'plome , T : Clone > plome :: Plomeable < 'plome > for Foo < T > "
            "where T : 'static , T : Copy , Self : :: core :: marker :: Sized { type Output = Self ; "
            "# [ inline ] fn transform ( & self ) -> & Self :: Output { self } "
            "# [ inline ] fn transform_owned ( self ) -> Self :: Output { self } "
            "# [ inline ] unsafe fn make ( this : Self :: Output ) -> Self { this } "
            "# [ inline ] fn transform_mut < F > ( & 'plome mut self , f : F ) "
            "where F : 'static + for < '_plome > :: core :: ops :: FnOnce ( & '_plome mut Self :: Output ) { f ( self ) } }");
}

TEST(FormLifetimeFree, NoParametersKeepsCommaAndEmptyArguments) {
  // The comma after the lifetime is written even when no parameter follows, giving `< 'plome , >`,
  // and the self type keeps an empty `< >`; Rust accepts both. The Sized predicate ends the where
  // clause without a comma.
  EXPECT_EQ(derive("struct S;"),
            "unsafe impl < 'plome , > plome :: Plomeable < 'plome > for S < > where Self : :: core :: marker :: Sized { "
            "type Output = Self ; # [ inline ] fn transform ( & self ) -> & Self :: Output { self } "
            "# [ inline ] fn transform_owned ( self ) -> Self :: Output { self } "
            "# [ inline ] unsafe fn make ( this : Self :: Output ) -> Self { this } "
            "# [ inline ] fn transform_mut < F > ( & 'plome mut self , f : F ) "
            "where F : 'static + for < '_plome > :: core :: ops :: FnOnce ( & '_plome mut Self :: Output ) { f ( self ) } }");
}

// Fields, variants and the helper attribute play no part in this form.
TEST(FormLifetimeFree, ShapeAndAttributeDoNotMatter) {
  // The expected text comes from the derive itself, so this shows only that the outputs agree; the
  // exact text is pinned by the test above through `struct S;`. Each source has to be called S,
  // since the name does reach the output.
  const std::string expected = derive("struct S { x: u8 }");
  for (const char* source : {"struct S;", "struct S {}", "struct S(u8, u16);", "enum S {}",
                             "enum S { A, B(u8), C { x: u16 } }", "#[plome(prove_covariance_manually)] struct S { x: u8 }"})
    EXPECT_EQ(derive(source), expected) << source;
}

TEST(FormLifetimeFree, Headers) {
  struct Case {
    const char* source;
    const char* head;
  };
  // The last two cases fix how the fresh lifetime is chosen: it gets one underscore more than the
  // deepest name of that shape in the item. `'plome` gives `'_plome`, and `'_plome` gives
  // `'__plome` even though plain `'plome` is free there.
  const Case cases[] = {
      // Defaults are dropped, bounds kept; the self type names parameters alone.
      {"struct S<T: Clone = String>(T);",
       "unsafe impl < 'plome , T : Clone > plome :: Plomeable < 'plome > for S < T > "
       "where T : 'static , Self : :: core :: marker :: Sized {"},
      {"struct S<T = bool, U>(T, U);",
       "unsafe impl < 'plome , T , U > plome :: Plomeable < 'plome > for S < T , U > "
       "where T : 'static , U : 'static , Self : :: core :: marker :: Sized {"},
      // Const parameters stand among the type parameters, without default; attributes of
      // parameters are kept.
      {"struct S<#[cfg(all())] T, const N: usize = 2>([T; N]);",
       "unsafe impl < 'plome , # [ cfg ( all ( ) ) ] T , const N : usize > plome :: Plomeable < 'plome > "
       "for S < T , N > where T : 'static , Self : :: core :: marker :: Sized {"},
      // Raw identifiers keep their prefix.
      {"struct r#S<r#T>(r#T);",
       "unsafe impl < 'plome , r#T > plome :: Plomeable < 'plome > for r#S < r#T > "
       "where r#T : 'static , Self : :: core :: marker :: Sized {"},
      // The static bounds come first, then the item's predicates in source order.
      {"struct S<T, U>(T, U) where U: Copy, T: Clone;",
       "unsafe impl < 'plome , T , U > plome :: Plomeable < 'plome > for S < T , U > "
       "where T : 'static , U : 'static , U : Copy , T : Clone , Self : :: core :: marker :: Sized {"},
      // Depth 1 from a where clause binder, 2 from a parameter bound.
      {"struct S<T>(T) where for<'plome> T: Fn(&'plome u8);",
       "unsafe impl < '_plome , T > plome :: Plomeable < '_plome > for S < T > "
       "where T : 'static , for < 'plome > T : Fn ( & 'plome u8 ) , Self : :: core :: marker :: Sized {"},
      {"struct S<T: for<'_plome> Fn(&'_plome str)>(T);",
       "unsafe impl < '__plome , T : for < '_plome > Fn ( & '_plome str ) > plome :: Plomeable < '__plome > "
       "for S < T > where T : 'static , Self : :: core :: marker :: Sized {"},
  };
  for (const Case& c : cases) EXPECT_EQ(head(c.source), c.head) << c.source;
}

TEST(FormLifetimeFree, DepthNamesBothFreshLifetimes) {
  // One fresh lifetime serves the impl and another the closure's `for` binder, one underscore
  // deeper. The item binds `'_plome`, so the impl takes `'__plome` and the binder `'___plome`;
  // with a shared name the binder would shadow the impl's lifetime, which Rust rejects.
  EXPECT_TRUE(contains(derive("struct S<T: for<'_plome> Fn(&'_plome str)>(T);"),
                       "# [ inline ] fn transform_mut < F > ( & '__plome mut self , f : F ) "
                       "where F : 'static + for < '___plome > :: core :: ops :: FnOnce ( & '___plome mut Self :: Output ) { f ( self "
                       ") } }"));
}

// ---- The closure type parameter of `transform_mut` ----

TEST(FormSkeleton, ClosureParameterAvoidsTheItemsTypeAndConstParameters) {
  struct Case {
    const char* source;
    const char* signature;
  };
  // The closure parameter is the first free name among F, _F, __F and so on. Unlike with the
  // lifetimes, a deeper name does not push the choice on: an item with only `_F` still gets F. Raw
  // names count by their plain word, so F, _F and r#__F together leave ___F. Const parameters
  // count too, since they share the namespace of types here; the lifetime `'F` does not.
  const Case cases[] = {
      {"struct S<T>(T);", "fn transform_mut < F > ( & 'plome mut self , f : F ) where F : 'static +"},
      {"struct S<F>(F);", "fn transform_mut < _F > ( & 'plome mut self , f : _F ) where _F : 'static +"},
      {"struct S<r#F>(r#F);", "fn transform_mut < _F > ( & 'plome mut self , f : _F ) where _F : 'static +"},
      {"struct S<_F>(_F);", "fn transform_mut < F > ( & 'plome mut self , f : F ) where F : 'static +"},
      {"struct S<F, _F, r#__F>(F, _F, __F);",
       "fn transform_mut < ___F > ( & 'plome mut self , f : ___F ) where ___F : 'static +"},
      {"struct Foo<'a, F> { x: &'a F }", "fn transform_mut < _F > ( & 'plome mut self , f : _F ) where _F : 'static +"},
      {"#[plome(prove_covariance_manually)] struct Foo<'a, F> { x: &'a F }",
       "fn transform_mut < _F > ( & 'plome mut self , f : _F ) where _F : 'static +"},
      {"struct S<'F, T>(&'F T);", "fn transform_mut < F > ( & 'plome mut self , f : F ) where F : 'static +"},
      {"struct S<const F: usize>([u8; F]);",
       "fn transform_mut < _F > ( & 'plome mut self , f : _F ) where _F : 'static +"},
      {"struct S<'a, F, const _F: bool>(&'a F);",
       "fn transform_mut < __F > ( & 'plome mut self , f : __F ) where __F : 'static +"},
  };
  for (const Case& c : cases) {
    std::string text = derive(c.source);
    // First and last match at the same place means that the method is declared once. If it were
    // missing, both would be npos and equal, and the next check catches that.
    EXPECT_EQ(text.find("fn transform_mut < "), text.rfind("fn transform_mut < ")) << c.source;
    EXPECT_TRUE(contains(text, c.signature)) << c.source << "\n" << text;
  }

}

// ---- The automatic covariance form ----

TEST(FormAutomatic, WorkedExample) {
  // Self is the item at `'static` and Output the item at `'plome`. The block under `if false`
  // never runs but is type-checked: its raw-pointer coercion compiles only if the item is
  // covariant in the lifetime, as does returning `self`. `make` goes the other way and lengthens
  // the lifetime, which no coercion does, hence the transmute; `transform_mut` casts through raw
  // pointers because `& mut` is invariant. Both fields are covariant by shape, so no check
  // functions stand before the impl.
  EXPECT_EQ(derive("struct Foo<'a, T> { name: &'a str, items: Vec<T> }"),
            "unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for Foo < 'static , T > "
            "where T : 'static , { type Output = Foo < 'plome , T > ; "
            "# [ inline ] fn transform ( & 'plome self ) -> & 'plome Self :: Output { if false { "
            "let _ : * const & 'plome Self :: Output = & raw const self ; } self } "
            "# [ inline ] fn transform_owned ( self ) -> Self :: Output { self } "
            "# [ inline ] unsafe fn make ( from : Self :: Output ) -> Self { :: core :: mem :: transmute :: < Self "
            ":: Output , Self > ( from ) } # [ inline ] fn transform_mut < F > ( & 'plome mut self , f : F ) "
            "where F : 'static + for < '_plome > :: core :: ops :: FnOnce ( & '_plome mut Self :: Output ) { "
            "f ( unsafe { & mut * ( self as * mut Self as * mut Self :: Output ) } ) } }");
}

// A trait bound that names the lifetime has to hold at `'static`, for Self, and at the fresh
// lifetime, for Output. Stating it for every lifetime covers both at once.
TEST(FormAutomatic, Headers) {
  struct Case {
    const char* source;
    const char* head;
  };
  // Predicates come in a fixed order: `T : 'static`, the item's predicates that do not name the
  // lifetime, then the restated ones. From `T: ?Sized + Tr<'a>`, `?Sized` stays in the parameter
  // list while `Tr<'a>` leaves it and returns as `for < '_plome > T : Tr < '_plome >`. There is no
  // closing Sized predicate as in the lifetime-free form, so the list ends with a comma or is
  // empty.
  const Case cases[] = {
      {"struct S<'a> { x: &'a str }",
       "unsafe impl < 'plome , > plome :: Plomeable < 'plome > for S < 'static , > where {"},
      // Type predicates and bounds are copied with the item's lifetime at `'static`; after the
      // item's predicates, an outlives bound that names it is stated at {LT}, a trait bound for
      // every lifetime in its place.
      {"struct S<'a, T: 'a> where T: Copy, 'a: 'static, for<'x> T: Fn(&'x u8) { x: &'a T }",
       "unsafe impl < 'plome , T : 'static > plome :: Plomeable < 'plome > for S < 'static , T > "
       "where T : 'static , T : Copy , for < 'x > T : Fn ( & 'x u8 ) , 'plome : 'static , {"},
      {"struct S<'a, T: ?Sized + Tr<'a>> where &'a T: IntoIterator { x: &'a T }",
       "unsafe impl < 'plome , T : ? Sized > plome :: Plomeable < 'plome > for S < 'static , T > where T : 'static , "
       "for < '_plome > T : Tr < '_plome > , for < '_plome > & '_plome T : IntoIterator , {"},
      {"struct S<'a, T = u8, const N: usize = 3>(&'a [T; N]);",
       "unsafe impl < 'plome , T , const N : usize > plome :: Plomeable < 'plome > for S < 'static , T , N > "
       "where T : 'static , {"},
      // A binder in a field type moves both fresh lifetimes on.
      {"struct S<'a>(&'a str, for<'plome> fn(&'plome str));",
       "unsafe impl < '_plome , > plome :: Plomeable < '_plome > for S < 'static , > where {"},
      // The item's own lifetime is declared by no binder.
      {"struct S<'plome>(&'plome str);",
       "unsafe impl < 'plome , > plome :: Plomeable < 'plome > for S < 'static , > where {"},
      {"enum r#E<'r#a, r#T> { A(&'r#a r#T) }",
       "unsafe impl < 'plome , r#T > plome :: Plomeable < 'plome > for r#E < 'static , r#T > "
       "where r#T : 'static , {"},
  };
  for (const Case& c : cases) EXPECT_EQ(head(c.source), c.head) << c.source;
}

TEST(FormAutomatic, OutputTypeWithoutTypeParameters) {
  EXPECT_TRUE(contains(derive("struct S<'a> { x: &'a str }"), "{ type Output = S < 'plome , > ;"));
}

TEST(FormAutomatic, DepthOneThroughout) {
  // The binder sits in a `dyn` inside a generic argument and still counts, so the search goes
  // below the top of a field's type. The impl's lifetime moves to `'_plome` and the closure
  // binder's to `'__plome`, and each place that names them has to move along or it would refer to
  // an undeclared lifetime.
  std::string text = derive("struct S<'a>(&'a str, Box<dyn for<'plome> Fn(&'plome str)>);");
  EXPECT_TRUE(contains(text, "type Output = S < '_plome , > ;"));
  EXPECT_TRUE(contains(text, "fn transform ( & '_plome self ) -> & '_plome Self :: Output { "
                             "if false { let _ : * const & '_plome Self :: Output = & raw const self ; } self }"));
  EXPECT_TRUE(contains(text, "# [ inline ] fn transform_mut < F > ( & '_plome mut self , f : F ) "
                             "where F : 'static + for < '__plome > :: core :: ops :: FnOnce ( & '__plome mut Self :: Output )"));
}

// The inherent impl of located checks, `source`'s output up to its `unsafe impl`.
std::string checks_of(std::string_view source) {
  std::string text = derive(source);
  // Checks stand before the trait impl, so an output without them begins with `unsafe impl` and
  // gives an empty string. If no impl is found, substr with npos returns the whole text.
  return text.substr(0, text.find("unsafe impl"));
}

// One check per field that names the lifetime and is not covariant by its shape alone, counted
// across variants; none for a field whose type names `Self` or holds a macro call.
TEST(FormAutomatic, LocatedChecks) {
  struct Case {
    const char* source;
    const char* checks;
  };
  // Each check function takes a reference to the field type at `'static` and returns it at the
  // fresh lifetime, so its body compiles only if that field is covariant. In the first case `a` is
  // covariant by shape and `b` does not name the lifetime, so the only check belongs to `c` and
  // gets number 0: numbers count checks, not fields. In the enum they run on across variants, 0 in
  // A and 1 in C.
  const Case cases[] = {
      {"struct S<'a, T: Clone, const N: usize> where T: Copy { a: &'a T, b: [T; N], c: Cell<&'a T> }",
       "impl < 'plome , T : Clone , const N : usize > S < 'static , T , N > where T : 'static , T : Copy , { "
       "fn __plome_derive_check_0 ( __plome_derive_field : & 'plome Cell <& 'static T > ) "
       "-> & 'plome Cell <& 'plome T > { __plome_derive_field } } "},
      {"enum E<'a> { A(u8, &'a mut &'a str), B { x: Vec<&'a u8> }, C(Vec<fn(&'a u8)>) }",
       "impl < 'plome , > E < 'static , > where { "
       "fn __plome_derive_check_0 ( __plome_derive_field : & 'plome & 'static mut & 'static str ) "
       "-> & 'plome & 'plome mut & 'plome str { __plome_derive_field } "
       "fn __plome_derive_check_1 ( __plome_derive_field : & 'plome Vec < fn ( & 'static u8 ) > ) "
       "-> & 'plome Vec < fn ( & 'plome u8 ) > { __plome_derive_field } } "},
      // Bounds that name the lifetime are restated for the checks as for the impl; a binder in a
      // field moves {LT} on for them too.
      {"struct S<'a, T: Tr<'a>>(Cell<&'a T>, for<'plome> fn(&'plome T));",
       "impl < '_plome , T > S < 'static , T > where T : 'static , for < '__plome > T : Tr < '__plome > , { "
       "fn __plome_derive_check_0 ( __plome_derive_field : & '_plome Cell <& 'static T > ) "
       "-> & '_plome Cell <& '_plome T > { __plome_derive_field } } "},
      {"struct S<'a> { parent: Option<&'a Cell<&'a Self>>, up: &'a <Self as Tr>::Up, n: u8 }", ""},
      {"struct S<'a> { a: m!('a), b: Cell<&'a m!()>, c: Cell<&'a [u8; m!()]>, d: fn(&'a u8) -> ! }", ""},
      {"struct S<'a> { a: &'a str, b: Box<Display + 'a>, c: Box<Fn(&'a str) + Send> }", ""},
      {"struct S<T>(T);", ""},
      // An unsized item cannot implement the trait, and `& 'plome dyn A + 'a` would not parse.
      {"struct S<'a>(&'a str, dyn Tr<'a> + 'a);", ""},
      {"struct S<'a>(&'a str, Tr<'a> + Send);", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(checks_of(c.source), c.checks) << c.source;
  // Under `if false`, transform names each check function after the coercion of the whole item, so
  // this list has to match the functions declared in the inherent impl.
  EXPECT_TRUE(contains(derive("enum E<'a> { A(Cell<&'a str>), B(Cell<&'a u8>) }"),
                       "let _ : * const & 'plome Self :: Output = & raw const self ; "
                       "let _ = Self :: __plome_derive_check_0 ; let _ = Self :: __plome_derive_check_1 ; } self }"));
}

// Which field types go without a check: the lifetime only as that of references, through
// references, slices, arrays, tuples, `*const` and the standard covariant containers.
TEST(FormAutomatic, CovariantByShapeGoesWithoutCheck) {
  struct Case {
    const char* field;
    bool checked;
  };
  // `true` means only that the shape does not settle the matter and the compiler has to decide:
  // `fn() -> &'a str` is covariant, yet it gets a check. `&'a mut [u8]` goes without because the
  // lifetime is the reference's own; in `&'a mut &'a str` it also stands behind the `mut`, where
  // types are invariant. `Cow<'a, [&'a u8]>` is checked because of its second argument, and
  // `a<'a>::Vec<u8>` because of a lifetime in a segment before the known name.
  const Case cases[] = {
      {"&'a str", false},
      {"&'a mut [u8]", false},
      {"*const &'a u8", false},
      {"([&'a u8; 3], (&'a str,))", false},
      {"Option<Vec<&'a &'a str>>", false},
      {"std::collections::HashMap<&'a str, Box<Result<&'a u8, u8>>>", false},
      {"Cow<'a, str>", false},
      {"std::marker::PhantomData<&'a ()>", false},
      {"&'a Cell<u8>", false},
      {"&'a mut &'a str", true},
      {"*mut &'a u8", true},
      {"Cell<&'a str>", true},
      {"Cow<'a, [&'a u8]>", true},
      {"std::slice::Iter<'a, u8>", true},
      {"Vec<Iter<'a, u8>>", true},
      {"Record<'a>", true},
      {"<&'a u8 as Tr>::Out", true},
      {"a<'a>::Vec<u8>", true},
      {"Box<dyn Display + 'a>", true},
      {"fn() -> &'a str", true},
      {"Vec<fn(&'a str)>", true},
  };
  for (const Case& c : cases) {
    std::string source = std::string("struct S<'a>(") + c.field + ");";
    // The struct has a single field, so text before the `unsafe impl` can only be the check for
    // that field.
    EXPECT_EQ(!checks_of(source).empty(), c.checked) << c.field;
  }
}

// The item's lifetime is never named, and fields and variants never appear.
TEST(FormAutomatic, OnlyTheNameAndParametersOfTheItemMatter) {
  // The sources here have only fields that need no check. One such as `Cell<&'a T>` would put an
  // inherent impl in front, and the outputs would differ. Calling the lifetime `'b` changes
  // nothing, because it is replaced where the item is named.
  const std::string expected = derive("struct S<'a, T> { x: &'a T }");
  for (const char* source : {"struct S<'b, T>(&'b T);", "enum S<'a, T> { A(&'a T), B, C { y: u8 } }"})
    EXPECT_EQ(derive(source), expected) << source;
}

// ---- The manually proven covariance form ----

TEST(FormManual, WorkedExample) {
  // The block under `if false` matches on the item three times. The first match, on `self`,
  // demands Plomeable for the fields that name the lifetime, bindings 0 and 3. The second, on a
  // made-up `& Output`, demands `'static` for the others, 1 and 2. The third, on `& mut Output`,
  // ties each field to its written-out type, which the `& mut` makes exact. Only the fields naming
  // T get where predicates: `Vec<T>` and `Bar<'a, T>`, not `&'a str` or `u32`.
  EXPECT_EQ(
      derive("#[plome(prove_covariance_manually)]\n"
             "struct Foo<'a, T> { name: &'a str, items: Vec<T>, count: u32, map: Bar<'a, T> }"),
      "unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for Foo < 'static , T > where T : 'static , Vec "
      "< T > : 'static , Bar < 'static , T > : plome :: Plomeable < 'plome , Output = Bar < 'plome , T > > , { "
      "type Output = Foo < 'plome , T > ; # [ inline ] fn transform ( & 'plome self ) -> & 'plome Self :: "
      "Output { if false { # [ allow ( dead_code ) ] fn __plome_derive_require_plomeable < 'plome : 'plome , T "
      ": plome :: Plomeable < 'plome , Output = O > , O , > ( _ : * const & 'plome T ) { } match self { Foo { "
      "name : __binding_0 , items : __binding_1 , count : __binding_2 , map : __binding_3 , } => { "
      "__plome_derive_require_plomeable :: < 'plome , & 'static str , & 'plome str > ( & raw const __binding_0 "
      ") ; __plome_derive_require_plomeable :: < 'plome , Bar < 'static , T > , Bar < 'plome , T > > ( & raw "
      "const __binding_3 ) ; } } fn __plome_derive_any < X > ( ) -> X { loop { } } # [ allow ( dead_code ) ] fn "
      "__plome_derive_require_static < 'plome : 'plome , T : 'static , > ( _ : * const & 'plome T ) { } match "
      "__plome_derive_any :: < & 'plome Self :: Output > ( ) { Foo { name : __binding_0 , items : __binding_1 , "
      "count : __binding_2 , map : __binding_3 , } => { __plome_derive_require_static :: < 'plome , Vec < T > > "
      "( & raw const __binding_1 ) ; __plome_derive_require_static :: < 'plome , u32 > ( & raw const "
      "__binding_2 ) ; } } # [ allow ( dead_code ) ] fn __plome_derive_place < X > ( _ : & mut X , _ : fn ( ) "
      "-> X ) { } match __plome_derive_any :: < & mut Self :: Output > ( ) { Foo { name : __binding_0 , items : "
      "__binding_1 , count : __binding_2 , map : __binding_3 , } => { __plome_derive_place ( __binding_0 , "
      "__plome_derive_any :: < & 'plome str > ) ; __plome_derive_place ( __binding_1 , __plome_derive_any :: < "
      "Vec < T > > ) ; __plome_derive_place ( __binding_2 , __plome_derive_any :: < u32 > ) ; "
      "__plome_derive_place ( __binding_3 , __plome_derive_any :: < Bar < 'plome , T > > ) ; } } } unsafe { :: "
      "core :: mem :: transmute :: < & 'plome Self , & 'plome Self :: Output > ( self ) } } # [ inline ] fn "
      "transform_owned ( self ) -> Self :: Output { unsafe { :: core :: mem :: transmute :: < Self , Self :: "
      "Output > ( self ) } } # [ inline ] unsafe fn make ( from : Self :: Output ) -> Self { unsafe { :: core "
      ":: mem :: transmute :: < Self :: Output , Self > ( from ) } } # [ inline ] fn transform_mut < F > ( & "
      "'plome mut self , f : F ) where F : 'static + for < '_plome > :: core :: ops :: FnOnce ( & '_plome mut "
      "Self :: Output ) { f ( unsafe { & mut * ( self as * mut Self as * mut Self :: Output ) } ) } }");
}

TEST(FormManual, EnumWithoutVariants) {
  // The matches have no arms and there are no field predicates, yet the helper functions are still
  // written. T is used by no field and gets its `'static` bound all the same. `__plome_derive_any`
  // can claim to return whatever type is asked for because its body loops forever and never yields
  // a value.
  EXPECT_EQ(derive("#[plome(prove_covariance_manually)] enum E<'a, T> {}"),
            "unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for E < 'static , T > where T : 'static , { "
            "type Output = E < 'plome , T > ; # [ inline ] fn transform ( & 'plome self ) -> & 'plome Self :: Output "
            "{ if false { # [ allow ( dead_code ) ] fn __plome_derive_require_plomeable < 'plome : 'plome , T : plome "
            ":: Plomeable < 'plome , Output = O > , O , > ( _ : * const & 'plome T ) { } match self { } fn "
            "__plome_derive_any < X > ( ) -> X { loop { } } # [ allow ( dead_code ) ] fn "
            "__plome_derive_require_static < 'plome : 'plome , T : 'static , > ( _ : * const & 'plome T ) { } match "
            "__plome_derive_any :: < & 'plome Self :: Output > ( ) { } # [ allow ( dead_code ) ] fn "
            "__plome_derive_place < X > ( _ : & mut X , _ : fn ( ) -> X ) { } match __plome_derive_any :: < & mut "
            "Self :: Output > ( ) { } } unsafe { :: core :: mem :: transmute :: < & 'plome Self , & 'plome Self :: "
            "Output > ( self ) } } # [ inline ] fn transform_owned ( self ) -> Self :: Output { unsafe { :: core :: "
            "mem :: transmute :: < Self , Self :: Output > ( self ) } } # [ inline ] unsafe fn make ( from : Self :: "
            "Output ) -> Self { unsafe { :: core :: mem :: transmute :: < Self :: Output , Self > ( from ) } } # [ "
            "inline ] fn transform_mut < F > ( & 'plome mut self , f : F ) where F : 'static + for < '_plome > :: "
            "core :: ops :: FnOnce ( & '_plome mut Self :: Output ) { f ( unsafe { & mut * ( self as * mut Self as * "
            "mut Self :: Output ) } ) } }");
}

TEST(FormManual, UnitStruct) {
  // A unit struct is matched by its bare name, `S => { }`, without braces or parentheses. There is
  // nothing to bind, so all three arms are empty, and the transmute after them is the same as for
  // an item with fields.
  EXPECT_EQ(derive("#[plome(prove_covariance_manually)] struct S<'a>;"),
            "unsafe impl < 'plome , > plome :: Plomeable < 'plome > for S < 'static , > where { type Output = S < "
            "'plome , > ; # [ inline ] fn transform ( & 'plome self ) -> & 'plome Self :: Output { if false { # [ "
            "allow ( dead_code ) ] fn __plome_derive_require_plomeable < 'plome : 'plome , T : plome :: Plomeable < "
            "'plome , Output = O > , O , > ( _ : * const & 'plome T ) { } match self { S => { } } fn "
            "__plome_derive_any < X > ( ) -> X { loop { } } # [ allow ( dead_code ) ] fn "
            "__plome_derive_require_static < 'plome : 'plome , T : 'static , > ( _ : * const & 'plome T ) { } match "
            "__plome_derive_any :: < & 'plome Self :: Output > ( ) { S => { } } # [ allow ( dead_code ) ] fn "
            "__plome_derive_place < X > ( _ : & mut X , _ : fn ( ) -> X ) { } match __plome_derive_any :: < & mut "
            "Self :: Output > ( ) { S => { } } } unsafe { :: core :: mem :: transmute :: < & 'plome Self , & 'plome "
            "Self :: Output > ( self ) } } # [ inline ] fn transform_owned ( self ) -> Self :: Output { unsafe { :: "
            "core :: mem :: transmute :: < Self , Self :: Output > ( self ) } } # [ inline ] unsafe fn make ( from : "
            "Self :: Output ) -> Self { unsafe { :: core :: mem :: transmute :: < Self :: Output , Self > ( from ) } "
            "} # [ inline ] fn transform_mut < F > ( & 'plome mut self , f : F ) where F : 'static + for < '_plome > "
            ":: core :: ops :: FnOnce ( & '_plome mut Self :: Output ) { f ( unsafe { & mut * ( self as * mut Self as "
            "* mut Self :: Output ) } ) } }");
}

TEST(FormManual, TupleStruct) {
  // Bindings are numbered by position, not by use: the first match binds both fields but demands
  // something only of `__binding_0`, the second only of `__binding_1`, and the third uses both.
  // Each pattern lists all fields, so the numbers mean the same field in all three.
  EXPECT_EQ(derive("#[plome(prove_covariance_manually)] struct S<'a>(&'a str, bool);"),
            "unsafe impl < 'plome , > plome :: Plomeable < 'plome > for S < 'static , > where { type Output = S < "
            "'plome , > ; # [ inline ] fn transform ( & 'plome self ) -> & 'plome Self :: Output { if false { # [ "
            "allow ( dead_code ) ] fn __plome_derive_require_plomeable < 'plome : 'plome , T : plome :: Plomeable < "
            "'plome , Output = O > , O , > ( _ : * const & 'plome T ) { } match self { S ( __binding_0 , __binding_1 "
            ", ) => { __plome_derive_require_plomeable :: < 'plome , & 'static str , & 'plome str > ( & raw const "
            "__binding_0 ) ; } } fn __plome_derive_any < X > ( ) -> X { loop { } } # [ allow ( dead_code ) ] fn "
            "__plome_derive_require_static < 'plome : 'plome , T : 'static , > ( _ : * const & 'plome T ) { } match "
            "__plome_derive_any :: < & 'plome Self :: Output > ( ) { S ( __binding_0 , __binding_1 , ) => { "
            "__plome_derive_require_static :: < 'plome , bool > ( & raw const __binding_1 ) ; } } # [ allow ( "
            "dead_code ) ] fn __plome_derive_place < X > ( _ : & mut X , _ : fn ( ) -> X ) { } match "
            "__plome_derive_any :: < & mut Self :: Output > ( ) { S ( __binding_0 , __binding_1 , ) => { "
            "__plome_derive_place ( __binding_0 , __plome_derive_any :: < & 'plome str > ) ; __plome_derive_place ( "
            "__binding_1 , __plome_derive_any :: < bool > ) ; } } } unsafe { :: core :: mem :: transmute :: < & "
            "'plome Self , & 'plome Self :: Output > ( self ) } } # [ inline ] fn transform_owned ( self ) -> Self :: "
            "Output { unsafe { :: core :: mem :: transmute :: < Self , Self :: Output > ( self ) } } # [ inline ] "
            "unsafe fn make ( from : Self :: Output ) -> Self { unsafe { :: core :: mem :: transmute :: < Self :: "
            "Output , Self > ( from ) } } # [ inline ] fn transform_mut < F > ( & 'plome mut self , f : F ) where F : "
            "'static + for < '_plome > :: core :: ops :: FnOnce ( & '_plome mut Self :: Output ) { f ( unsafe { & mut "
            "* ( self as * mut Self as * mut Self :: Output ) } ) } }");
}

TEST(FormManual, EnumWithMixedVariants) {
  // Numbers start again in each variant, so the fields of A and of B are both `__binding_0`. Each
  // variant keeps its arm in all three matches even when the body is empty, because a Rust match
  // must be exhaustive. The patterns follow the declared shape: `C` bare, `D ( )` with its
  // parentheses, and B with the field name before the binding.
  EXPECT_EQ(derive("#[plome(prove_covariance_manually)] enum E<'a> { A(&'a str), B { x: bool }, C, D() }"),
            "unsafe impl < 'plome , > plome :: Plomeable < 'plome > for E < 'static , > where { type Output = E < "
            "'plome , > ; # [ inline ] fn transform ( & 'plome self ) -> & 'plome Self :: Output { if false { # [ "
            "allow ( dead_code ) ] fn __plome_derive_require_plomeable < 'plome : 'plome , T : plome :: Plomeable < "
            "'plome , Output = O > , O , > ( _ : * const & 'plome T ) { } match self { E :: A ( __binding_0 , ) => { "
            "__plome_derive_require_plomeable :: < 'plome , & 'static str , & 'plome str > ( & raw const __binding_0 "
            ") ; } E :: B { x : __binding_0 , } => { } E :: C => { } E :: D ( ) => { } } fn __plome_derive_any < X > "
            "( ) -> X { loop { } } # [ allow ( dead_code ) ] fn __plome_derive_require_static < 'plome : 'plome , T : "
            "'static , > ( _ : * const & 'plome T ) { } match __plome_derive_any :: < & 'plome Self :: Output > ( ) { "
            "E :: A ( __binding_0 , ) => { } E :: B { x : __binding_0 , } => { __plome_derive_require_static :: < "
            "'plome , bool > ( & raw const __binding_0 ) ; } E :: C => { } E :: D ( ) => { } } # [ allow ( dead_code "
            ") ] fn __plome_derive_place < X > ( _ : & mut X , _ : fn ( ) -> X ) { } match __plome_derive_any :: < & "
            "mut Self :: Output > ( ) { E :: A ( __binding_0 , ) => { __plome_derive_place ( __binding_0 , "
            "__plome_derive_any :: < & 'plome str > ) ; } E :: B { x : __binding_0 , } => { __plome_derive_place ( "
            "__binding_0 , __plome_derive_any :: < bool > ) ; } E :: C => { } E :: D ( ) => { } } } unsafe { :: core "
            ":: mem :: transmute :: < & 'plome Self , & 'plome Self :: Output > ( self ) } } # [ inline ] fn "
            "transform_owned ( self ) -> Self :: Output { unsafe { :: core :: mem :: transmute :: < Self , Self :: "
            "Output > ( self ) } } # [ inline ] unsafe fn make ( from : Self :: Output ) -> Self { unsafe { :: core "
            ":: mem :: transmute :: < Self :: Output , Self > ( from ) } } # [ inline ] fn transform_mut < F > ( & "
            "'plome mut self , f : F ) where F : 'static + for < '_plome > :: core :: ops :: FnOnce ( & '_plome mut "
            "Self :: Output ) { f ( unsafe { & mut * ( self as * mut Self as * mut Self :: Output ) } ) } }");
}

// Each field alone in `struct S<'a, T> { f: ... }`: its predicate (if any), its check, and the
// type written into its place in `Output`: with {LT} where the field names the lifetime, with
// `'static` where it does not.
TEST(FormManual, FieldClasses) {
  struct Case {
    const char* field_type;
    const char* predicate;  // the where clause after `T : 'static ,`
    const char* check;
    const char* place;  // the type argument of `__plome_derive_any`
  };
  // Two independent questions decide the expected texts. Whether the type names the item's
  // lifetime picks the check, require_plomeable or require_static; whether it names a type
  // parameter decides if there is a where predicate. `Cow<'a, str>` gets a check but no predicate,
  // because the compiler can settle it on the spot; `Vec<T>` and `&'a T` depend on what T will be,
  // so their demand is passed on to the user of the impl.
  const Case cases[] = {
      // Neither the lifetime nor a type parameter.
      {"u32", "", "__plome_derive_require_static :: < 'plome , u32 >", "u32"},
      {"&'static str", "", "__plome_derive_require_static :: < 'plome , & 'static str >", "& 'static str"},
      // A type parameter only as the head of a longer path, or inside a macro, does not count.
      {"T::Item", "", "__plome_derive_require_static :: < 'plome , T :: Item >", "T :: Item"},
      {"m!(T, 'a)", "", "__plome_derive_require_static :: < 'plome , m ! ( T , 'a ) >", "m ! ( T , 'a )"},
      // Type parameters only.
      {"Vec<T>", " Vec < T > : 'static ,", "__plome_derive_require_static :: < 'plome , Vec < T > >", "Vec < T >"},
      {"<T as Iterator>::Item", " < T as Iterator >:: Item : 'static ,",
       "__plome_derive_require_static :: < 'plome , < T as Iterator >:: Item >", "< T as Iterator >:: Item"},
      // The lifetime only.
      {"Cow<'a, str>", "", "__plome_derive_require_plomeable :: < 'plome , Cow < 'static , str > , Cow < 'plome , str > >",
       "Cow < 'plome , str >"},
      {"&'r#a str", "", "__plome_derive_require_plomeable :: < 'plome , & 'static str , & 'plome str >", "& 'plome str"},
      {"for<'a> fn(&'a str)", "",
       "__plome_derive_require_plomeable :: < 'plome , for < 'static > fn ( & 'static str ) , "
       "for < 'plome > fn ( & 'plome str ) >", "for < 'plome > fn ( & 'plome str )"},
      // Both.
      {"&'a T", " & 'static T : plome :: Plomeable < 'plome , Output = & 'plome T > ,",
       "__plome_derive_require_plomeable :: < 'plome , & 'static T , & 'plome T >", "& 'plome T"},
      // Copied tokens keep the input's spacing: `>>` and `<&` stay joint.
      {"Vec<Vec<&'a T>>",
       " Vec < Vec <& 'static T >> : plome :: Plomeable < 'plome , Output = Vec < Vec <& 'plome T >> > ,",
       "__plome_derive_require_plomeable :: < 'plome , Vec < Vec <& 'static T >> , Vec < Vec <& 'plome T >> >",
       "Vec < Vec <& 'plome T >>"},
  };
  for (const Case& c : cases) {
    std::string source = std::string("#[plome(prove_covariance_manually)] struct S<'a, T> { f: ") + c.field_type + " }";
    std::string text = derive(source);
    // `c.predicate` begins with a space and, unless empty, ends with a comma, so it joins on both
    // sides; the empty string gives `where T : 'static , {`.
    EXPECT_EQ(head(source), std::string("unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for S < 'static , T > "
                                        "where T : 'static ,") +
                                c.predicate + " {")
        << source;
    EXPECT_TRUE(contains(text, std::string(c.check) + " ( & raw const __binding_0 ) ;")) << source << "\n" << text;
    // The place check is written for each class, with the field's type as it appears in Output:
    // `&'a T` becomes `& 'plome T`, while `&'static str` stays as it is.
    std::string place = std::string("__plome_derive_place ( __binding_0 , __plome_derive_any :: < ") + c.place + " > ) ;";
    EXPECT_TRUE(contains(text, place)) << source << "\n" << text;
  }
}

// Predicates are neither merged nor sorted: one per field, in field order across variants.
TEST(FormManual, PredicatesFollowTheFields) {
  // `Vec<T>` occurs in A and again in B, and its predicate appears twice, on either side of the
  // one for `&'a T`. Rust accepts a repeated predicate.
  EXPECT_EQ(head("#[plome(prove_covariance_manually)] enum E<'a, T> { A(Vec<T>, &'a T), B { x: Vec<T> } }"),
            "unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for E < 'static , T > where T : 'static , "
            "Vec < T > : 'static , & 'static T : plome :: Plomeable < 'plome , Output = & 'plome T > , "
            "Vec < T > : 'static , {");
}

// The restated bounds follow the item's predicates and come before the field predicates; const
// parameters are declared and named like type parameters, and field types keep them.
TEST(FormManual, RestatedBoundsAndConstParameters) {
  // The where clause has, from the left, the added `'static` bound, the item's own `T: Copy`, the
  // restated `Tr` bound and last the field predicate. Field `x` gets one because its element type
  // names T. In `n` the const parameter is only a length, so nothing is asked for it.
  EXPECT_EQ(head("#[plome(prove_covariance_manually)] struct S<'a, T: Tr<'a>, const N: usize = 1> "
                 "where T: Copy { x: [&'a T; N], n: [u8; N] }"),
            "unsafe impl < 'plome , T , const N : usize > plome :: Plomeable < 'plome > for S < 'static , T , N > "
            "where T : 'static , T : Copy , for < '_plome > T : Tr < '_plome > , "
            "[ & 'static T ; N ] : plome :: Plomeable < 'plome , Output = [ & 'plome T ; N ] > , {");
  EXPECT_TRUE(contains(derive("#[plome(prove_covariance_manually)] struct S<'a, const N: usize>([&'a u8; N]);"),
                       "type Output = S < 'plome , N > ;"));
}

// A const parameter among generic arguments decides which impl meets a field's demand, so the
// field gets its where-clause predicate; one in an array length or elsewhere does not.
TEST(FormManual, ConstParametersAmongGenericArgumentsGiveFieldPredicates) {
  struct Case {
    const char* field_type;
    const char* predicate;
  };
  // `Sel<N>` has N among its generic arguments and so gets a predicate: the first field also names
  // the lifetime and asks for Plomeable, the second does not and asks for `'static`. In the last
  // three, N sits in macro tokens or in an array length. M is no parameter of the item, so
  // `Sel<M>` adds nothing.
  const Case cases[] = {
      {"<Sel<N> as Tr<'a>>::Out",
       " < Sel < N > as Tr < 'static >>:: Out : plome :: Plomeable < 'plome , Output = < Sel < N > as Tr < "
       "'plome >>:: Out > ,"},
      {"Sel<(), N>", " Sel < ( ) , N > : 'static ,"},
      {"m!(Sel<N>)", ""},
      {"[&'a u8; N]", ""},
      {"[Sel<M>; N]", ""},
  };
  for (const Case& c : cases) {
    std::string source =
        std::string("#[plome(prove_covariance_manually)] struct S<'a, const N: usize> { f: ") + c.field_type + " }";
    // With no type parameter there is no `T : 'static`, so the predicate follows `where` directly,
    // and an empty one leaves `where {`.
    EXPECT_EQ(head(source), std::string("unsafe impl < 'plome , const N : usize > plome :: Plomeable < 'plome > "
                                        "for S < 'static , N > where") +
                                c.predicate + " {")
        << source;
  }
}

// `Self` in a bound is the item at its own lifetime: the item's type stands in its place, and
// the bound is restated like any bound naming the lifetime.
TEST(FormAutomatic, SelfInBoundsIsTheItemAtItsLifetime) {
  // Inside the impl, `Self` would mean the item at `'static`, which is not what the bound said, so
  // the item's type is written out and its lifetime bound by `for`. `Tr<Self>` therefore leaves
  // the parameter list although it never spells `'a`. `Self::X` becomes `< S < '_plome , T > > ::
  // X`, with angle brackets around the type that now stands before the `::`.
  EXPECT_EQ(head("struct S<'a, T: Tr<Self>> where Self: Tr2<'a>, Self::X: Copy { x: &'a T }"),
            "unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for S < 'static , T > where T : 'static , "
            "for < '_plome > T : Tr < S < '_plome , T > > , for < '_plome > S < '_plome , T > : Tr2 < '_plome > , "
            "for < '_plome > < S < '_plome , T > > :: X : Copy , {");
  // Without a lifetime, `Self` is the impl's self type as written.
  EXPECT_EQ(head("struct S<T> where Self: Copy { x: T }"),
            "unsafe impl < 'plome , T > plome :: Plomeable < 'plome > for S < T > where T : 'static , Self : Copy , "
            "Self : :: core :: marker :: Sized {");
}

// An enum with a variant called `Output` gets the qualified path wherever `Self::Output` stood.
TEST(FormManual, VariantCalledOutputQualifiesTheAssociatedType) {
  // The three sources reach the lifetime-free, the automatic and the manual form in that order,
  // and `r#Output` counts as `Output`. In such an enum `Self::Output` could mean the variant as
  // well as the associated type, so the path has to name the trait.
  for (const char* source : {"enum E { Output, Input }", "enum E<'a> { Output(&'a str) }",
                             "#[plome(prove_covariance_manually)] enum E<'a> { r#Output(&'a str) }"}) {
    std::string text = derive(source);
    EXPECT_FALSE(contains(text, "Self :: Output")) << text;
    EXPECT_TRUE(contains(text, "< Self as plome :: Plomeable < 'plome > > :: Output")) << text;
  }
  // The counterpart: a variant with another name leaves the short path in place.
  EXPECT_TRUE(contains(derive("enum E<'a> { Out(&'a str) }"), "Self :: Output"));
}

// A projection that the item's bounds fix is written out in the field's where-clause demand,
// and only there: the checks in the body keep the field as written.
TEST(FormManual, FixedProjectionsWrittenOutInTheDemand) {
  struct Case {
    const char* item;
    const char* predicate;
  };
  // In the first case the bound says that `Out` is `&'a str`, so `&'a <T as Lend<'a>>::Out` turns
  // into `&'a &'a str`, and the demand holds its two versions, at `'static` and at `'plome`. The
  // second takes its bound from the where clause, with a longer path and a further argument.
  // Trait, arguments and associated type all have to agree before the value is put in.
  const Case cases[] = {
      {"struct S<'a, T: Lend<'a, Out = &'a str>> { f: &'a <T as Lend<'a>>::Out }",
       " & 'static & 'static str : plome :: Plomeable < 'plome , Output = & 'plome & 'plome str > ,"},
      {"struct S<'a, T> where T: m::Lend<'a, u8, Out = Vec<&'a T>> { f: <T as m::Lend<'a, u8>>::Out }",
       " Vec <& 'static T > : plome :: Plomeable < 'plome , Output = Vec <& 'plome T > > ,"},
      // Another trait, other arguments, another associated type, a value naming the item itself:
      // as written.
      {"struct S<'a, T: Lend<'a, Out = &'a str>> { f: <T as Give<'a>>::Out }",
       " < T as Give < 'static >>:: Out : plome :: Plomeable < 'plome , Output = < T as Give < 'plome >>:: Out > ,"},
      {"struct S<'a, T: Lend<'a, u8, Out = &'a str>> { f: <T as Lend<'a, u16>>::Out }",
       " < T as Lend < 'static , u16 >>:: Out : plome :: Plomeable < 'plome , Output = < T as Lend < 'plome , u16 "
       ">>:: Out > ,"},
      {"struct S<'a, T: Lend<'a, Out = Option<Box<Self>>>> { f: &'a <T as Lend<'a>>::Out }",
       " & 'static < T as Lend < 'static >>:: Out : plome :: Plomeable < 'plome , Output = & 'plome < T as Lend < "
       "'plome >>:: Out > ,"},
      {"struct S<'a, T: Lend<'a, Out = &'a str>> { f: <T as Lend<'a>>::Other }",
       " < T as Lend < 'static >>:: Other : plome :: Plomeable < 'plome , Output = < T as Lend < 'plome >>:: Other > ,"},
  };
  for (const Case& c : cases) {
    std::string source = std::string("#[plome(prove_covariance_manually)] ") + c.item;
    std::string text = head(source);
    // Only a part of the head is compared, because the bounds of these items are restated in the
    // where clause too.
    EXPECT_TRUE(contains(text, c.predicate)) << source << "\n" << text;
  }
  std::string text = derive(std::string("#[plome(prove_covariance_manually)] ") + cases[0].item);
  EXPECT_TRUE(contains(text, "__plome_derive_require_plomeable :: < 'plome , & 'static < T as Lend < 'static >>:: Out , "
                             "& 'plome < T as Lend < 'plome >>:: Out >"))
      << text;
}

TEST(FormManual, DepthOneThroughout) {
  // The second field's binder uses `'plome`, so the template lifetimes move on to `'_plome`, those
  // of the helper functions included. That field names the binder's lifetime and not `'a`, so it
  // gets the static check and is copied unchanged, `'plome` and all.
  std::string text =
      derive("#[plome(prove_covariance_manually)] struct S<'a>(&'a str, for<'plome> fn(&'plome u8));");
  EXPECT_TRUE(contains(text, "fn __plome_derive_require_plomeable < '_plome : '_plome , "
                             "T : plome :: Plomeable < '_plome , Output = O > , O , > ( _ : * const & '_plome T ) { }"));
  EXPECT_TRUE(contains(text, "fn __plome_derive_require_static < '_plome : '_plome , T : 'static , > "
                             "( _ : * const & '_plome T ) { }"));
  EXPECT_TRUE(contains(text, "__plome_derive_require_plomeable :: < '_plome , & 'static str , & '_plome str > "
                             "( & raw const __binding_0 ) ;"));
  EXPECT_TRUE(contains(text, "__plome_derive_require_static :: < '_plome , for < 'plome > fn ( & 'plome u8 ) > "
                             "( & raw const __binding_1 ) ;"));
  EXPECT_TRUE(contains(text, "__plome_derive_place ( __binding_0 , __plome_derive_any :: < & '_plome str > ) ;"));
  EXPECT_TRUE(contains(text, "transmute :: < & '_plome Self , & '_plome Self :: Output >"));
  EXPECT_TRUE(contains(text, "# [ inline ] fn transform_mut < F > ( & '_plome mut self , f : F ) "
                             "where F : 'static + for < '__plome > :: core :: ops :: FnOnce ( & '__plome mut Self :: Output )"));
  // No template may still declare the unshifted name. The input's own `'plome` is followed by `>`
  // or `u8` and not by a colon, and `'_plome :` does not match because its underscore comes right
  // after the quote.
  EXPECT_FALSE(contains(text, "'plome :"));
}

// ---- Spans ----

// Tokens copied from the input keep its spans; tokens the templates write carry the call site,
// except the `::` and `core` that start a `::core` path, which resolve at the mixed site.
void expect_spans(const Derive& d, size_t core_paths) {
  const Vec<Token>& out = d.tokens();
  size_t mixed = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const Token& t = out[i];
    // A `::core` head is three tokens, two colons and the word, so a colon is recognised by
    // looking two tokens ahead and one ahead; the bounds tests come first to keep those lookups
    // inside the output. An identifier `core` is taken for such a path wherever it came from, so
    // the inputs must not use that word.
    bool core_word = t.is_ident("core");
    bool core_head = t.is_punct(':') && i + 2 < out.size() && out[i + 2].is_ident("core");
    bool core_second_colon = t.is_punct(':') && i + 1 < out.size() && out[i + 1].is_ident("core");
    if (core_head || core_word || core_second_colon) {
      EXPECT_EQ(t.span, kMixedSite) << "token " << i << " " << t.text;
      ++mixed;
    } else if (t.source != kNoSource) {
      // `source` is the index of the input token that this one was copied from, and the span must
      // be the one made from that index. The text is compared as well, so a token cannot pass with
      // the index of a neighbour that reads differently.
      EXPECT_EQ(t.span, input_span(t.source)) << "token " << i << " " << t.text;
      if (!t.is_close()) {
        EXPECT_EQ(t.text, d.input(t.source).text) << "token " << i;
      }
    } else if ((t.span & ~kSpanIndexMask) == kSpanCallSiteAt) {
      // A check's tokens, reported at the field's type or, for a binding, at the field.
      Str at = d.input(t.span & kSpanIndexMask).text;
      // These are the texts that a field or its type starts with in the sources given by EachForm.
      // If a new source there has a located field that begins with another token, its text has to
      // be added here.
      bool at_field = at == "&" || at == "Cell" || at == "Vec" || at == "u8" || at == "x" || at == "y";
      EXPECT_TRUE(at_field) << "token " << i << " at " << at;
    } else {
      // A token with neither a source nor a location in a field was written by a template and must
      // carry the plain call site.
      EXPECT_EQ(t.span, kCallSite) << "token " << i << " " << t.text;
    }
  }
  // The exact count, three tokens for each path, also catches a path that is missing or one too
  // many, which the span checks alone would let pass.
  EXPECT_EQ(mixed, 3 * core_paths);
}

// Each form's `::core` paths: `Sized` in the lifetime-free form, `FnOnce` in every form, and
// `transmute` once in the automatic form and three times in the manual one.
TEST(FormSpans, EachForm) {
  expect_spans(Derive("struct Foo<T: Clone> where T: Copy { x: T }"), 2);
  expect_spans(Derive("struct Foo<'a, T: Clone> where T: Copy { x: &'a T }"), 2);
  // The Cell field brings in a located check, and the count stays at 2 because the check functions
  // name no `::core` path.
  expect_spans(Derive("struct Foo<'a, T: Clone> where T: Copy { x: &'a T, y: Cell<&'a T> }"), 2);
  expect_spans(Derive("#[plome(prove_covariance_manually)] enum Foo<'a, T> { A { x: &'a T, y: Vec<T> }, B(u8) }"),
               4);
}

// The name, the type parameters and the where predicates are the input's own tokens.
TEST(FormSpans, CopiedTokensComeFromTheInput) {
  for (const char* source : {"struct Foo<T: Clone> where T: Copy { x: T }",
                             "struct Foo<'a, T: Clone> where T: Copy { x: &'a T }",
                             "#[plome(prove_covariance_manually)] struct Foo<'a, T: Clone> where T: Copy { x: &'a T }"}) {
    Derive d(source);
    for (const Token& t : d.tokens()) {
      // `x` appears only in the manual output, in the patterns that match the item; the other two
      // outputs write no fields, so there the other three words carry the test. Each occurrence
      // must come from the input, also where the item's name is repeated in Output.
      if (t.is_ident("Foo") || t.is_ident("Clone") || t.is_ident("Copy") || t.is_ident("x")) {
        EXPECT_NE(t.source, kNoSource) << source << ": " << t.text;
      }
    }
  }
}

// The tokens a failed check is reported at carry the location of the field's type.
TEST(FormSpans, ChecksPointAtTheFieldType) {
  struct Case {
    const char* source;
    // The located tokens' texts (a group's delimiters have none), each followed by the input
    // text it points at: the pattern's bindings at the field, the checks at its type.
    const char* located;
  };
  // In the first case `name` and `n` need no check, so only those for the Cell and fn fields
  // appear, one located token each. In the second, `__binding_0@pub` comes once for each of the
  // three matches, since a field starts at its visibility, while the calls point at `Vec`, where
  // the type starts. An entry with nothing before the `@` is a delimiter.
  const Case cases[] = {
      {"struct S<'a> { name: &'a str, n: u8, last: Cell<&'a str>, on: fn(&'a str) }",
       "__plome_derive_field@Cell __plome_derive_field@fn "},
      {"#[plome(prove_covariance_manually)] struct S<'a>(pub Vec<&'a str>);",
       "__binding_0@pub __plome_derive_require_plomeable@Vec :@Vec :@Vec <@Vec '@Vec plome@Vec ,@Vec ,@Vec >@Vec "
       "@Vec &@Vec raw@Vec const@Vec __binding_0@Vec @Vec __binding_0@pub __binding_0@pub "
       "__plome_derive_place@Vec @Vec __binding_0@Vec ,@Vec __plome_derive_any@Vec :@Vec :@Vec <@Vec >@Vec @Vec "},
  };
  for (const Case& c : cases) {
    Derive d(c.source);
    std::string located;
    for (const Token& t : d.tokens()) {
      // The upper bits of such a span hold its kind and the lower bits an input token index.
      // Tokens of other kinds are skipped, so the string lists the located ones in output order,
      // and comparing it checks their number and order too.
      if ((t.span & ~kSpanIndexMask) != kSpanCallSiteAt) continue;
      located += std::string(t.text.data(), t.text.size()) + "@";
      Str at = d.input(t.span & kSpanIndexMask).text;
      located += std::string(at.data(), at.size()) + " ";
    }
    EXPECT_EQ(located, c.located) << c.source;
  }
}

TEST(FormSpans, ReplacedLifetimesCarryTheCallSite) {
  Derive d("#[plome(prove_covariance_manually)] struct S<'a>(&'a str);");
  size_t replaced = 0;
  // A lifetime is a quote followed by an identifier, so `static` and `plome` are the words that
  // took the place of `'a`. The loop also meets the template's own lifetimes and the crate path
  // `plome`, which have no input token behind them either.
  for (const Token& t : d.tokens())
    // The template's own {LT} in a check is located at the field instead (ChecksPointAtTheFieldType).
    if ((t.is_ident("static") || t.is_ident("plome")) && (t.span & ~kSpanIndexMask) != kSpanCallSiteAt) {
      EXPECT_EQ(t.source, kNoSource);
      EXPECT_EQ(t.span, kCallSite);
      ++replaced;
    }
  // Without this the test would pass on an output that holds no such token at all.
  EXPECT_GT(replaced, 0u);
}

}  // namespace
}  // namespace plome
