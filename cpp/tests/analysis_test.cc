// The analysis of an item, product by product, and the generator's choice of form.
#include "analysis.h"
#include "str_ostream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "derive_input_fixture.h"
#include "generator.h"
#include "lib.h"
#include "render_text.h"
#include "syntax_view.h"
#include "token_builder.h"

namespace plome {
namespace {

using testing::parse_input;
using testing::ParsedInput;
using testing::render;
using testing::span_of;

// Picks the one result of the analysis that a table row looks at; product_text turns it into
// comparable text.
enum class Product {
  TypeParams,
  TypeParamNames,
  ParamArgs,
  StaticBounds,
  WherePredicates,
  LtBounds,
  LtName,
  TypeParamSet,
  FreshLts,  // "n {LT} {LT2}"
  Usage,     // per binding: L (uses_lt), T (uses_type_params), LT, or -
  Form,
};

// One row: the source of an item, the product to look at and its expected text. Several rows may
// share a source to look at different products of the same item.
struct Case {
  const char* source;
  Product product;
  const char* expected;
};

std::string join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  // The separator goes in only once there is text, so {"L", "T"} joined by a space gives "L T",
  // and an empty part at the front leaves no separator behind.
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

// The bar keeps neighbouring nodes apart, since the tokens inside a node are themselves separated
// by spaces. No nodes at all give an empty string.
std::string render_all(Arena& arena, const Vec<const Node*>& nodes) {
  std::vector<std::string> parts;
  for (const Node* node : nodes) parts.push_back(render(arena, *node));
  return join(parts, " | ");
}

// The usage record of every binding, in view order.
std::string usage_text(const StructureView& view) {
  std::vector<std::string> parts;
  // Variants are flattened into one row, so a variant without fields leaves no trace and the
  // boundaries between variants do not show.
  for (const VariantView& variant : view.variants) {
    for (const Binding& binding : variant.bindings) {
      const FieldParamUsage& u = binding.facts.usage;
      std::string flags = std::string(u.uses_lt ? "L" : "") + (u.uses_type_params ? "T" : "");
      // A field that uses neither still gets its "-", so the position in the text keeps matching
      // the position of the field.
      parts.push_back(flags.empty() ? "-" : flags);
    }
  }
  return join(parts, " ");
}

const char* form_text(Form form) {
  switch (form) {
    case Form::LifetimeFree: return "lifetime-free";
    case Form::Manual: return "manual";
    case Form::Automatic: return "automatic";
  }
  return "?";
}

std::string product_text(Arena& arena, const Analysis& a, Product product) {
  switch (product) {
    case Product::TypeParams: return render_all(arena, a.impl_params);
    case Product::TypeParamNames: {
      // The names are printed as the tokens spell them, so a raw name shows its `r#` here, unlike
      // in the set of type parameters below.
      std::vector<std::string> names;
      for (const Token* t : a.type_param_names) names.emplace_back(t->text);
      return join(names, " | ");
    }
    case Product::ParamArgs: {
      std::vector<std::string> names;
      for (const Token* t : a.param_args) names.emplace_back(t->text);
      return join(names, " | ");
    }
    case Product::StaticBounds: return render_all(arena, a.static_bounds);
    case Product::WherePredicates: return render_all(arena, a.where_predicates);
    case Product::LtBounds: return render_all(arena, a.lt_bounds);
    case Product::LtName: return std::string(a.lt_name);
    case Product::TypeParamSet: {
      std::vector<std::string> names(a.type_params.begin(), a.type_params.end());
      // Sorted so that the expected text does not depend on the order in which the set hands out
      // its names.
      std::sort(names.begin(), names.end());
      return join(names, " ");
    }
    case Product::FreshLts:
      // Depth first, then the two fresh lifetimes: an item without any binder gives "0 'plome
      // '_plome".
      return std::to_string(a.depth) + " " + std::string(a.lt.text) + " " + std::string(a.lt2.text);
    case Product::Usage: return usage_text(a.structure);
    case Product::Form: return form_text(a.form);
  }
  return "?";
}

// The product, or the parser's failure or the analysis' panic. A rejected item has every
// product made; its form reads "rejected".
std::string analyze_text(const char* source, Product product) {
  // The tree and the arena belong to this object, so it has to live until the product has been
  // rendered. What the function returns is text of its own.
  std::unique_ptr<ParsedInput> input = parse_input(source);
  // A source that does not parse yields the parser's message, which then shows up as the mismatch
  // in the failing row.
  if (!input->item) return input->error;
  Analysis analysis(input->arena);
  Failure failure(input->arena);
  bool ok = analyze(input->arena, *input->item, &analysis, failure);
  // Asked before the result of analyze, so that a panic is not mistaken for a rejection.
  if (failure.panicked()) return "panic: " + std::string(failure.panic_message());
  // Only the form reports a rejection. For other products the text is rendered all the same, so
  // tests can look at what a refused item produced.
  if (!ok && product == Product::Form) return "rejected";
  return product_text(input->arena, analysis, product);
}

void expect_cases(const std::vector<Case>& cases) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the source in the
  // message tells which row it was.
  for (const Case& c : cases) EXPECT_EQ(analyze_text(c.source, c.product), c.expected) << "item: " << c.source;
}

// Bounds that name the item's lifetime are treated in two ways. `T: 'a` turns into `T : 'static`,
// while a trait bound such as `Tr<'a>` is left out here and restated among the lt_bounds. So `T:
// ?Sized + Tr<'a> = &'a u8` loses its default and that trait bound, and `T : ? Sized` remains.
TEST(AnalysisTest, ImplParametersDropDefaultsAndLifetimes) {
  expect_cases({
      {"struct S<T = bool>(T);", Product::TypeParams, "T"},
      {"struct S<T: Clone = String>(T);", Product::TypeParams, "T : Clone"},
      {"struct S<T: Clone + 'static>(T);", Product::TypeParams, "T : Clone + 'static"},
      {"struct S<T: = u8>(T);", Product::TypeParams, "T"},
      {"struct S<T:>(T);", Product::TypeParams, "T"},
      {"struct S<#[cfg(x)] T: ?Sized>(Box<T>);", Product::TypeParams, "# [ cfg ( x ) ] T : ? Sized"},
      // Const parameters stand among the type parameters in declaration order, without default;
      // only the type parameters are held to `'static`.
      {"struct S<'a, const N: usize, T>(&'a [T; N]);", Product::TypeParams, "const N : usize | T"},
      {"struct S<'a, const N: usize, T>(&'a [T; N]);", Product::TypeParamNames, "T"},
      {"struct S<'a, const N: usize, T>(&'a [T; N]);", Product::ParamArgs, "N | T"},
      {"struct S<'a, const N: usize, T>(&'a [T; N]);", Product::StaticBounds, "T : 'static"},
      {"struct S<T, const N: usize = 3, U = Vec<T>>(T, U);", Product::TypeParams, "T | const N : usize | U"},
      {"struct S<const r#N: usize = { 1 + 2 }>([u8; r#N]);", Product::ParamArgs, "r#N"},
      {"struct S<const N: usize = { 1 + 2 }>([u8; N]);", Product::TypeParamSet, ""},
      // The impl is for the item at `'static`: its bounds say so too.
      {"struct S<'a, T: 'a>(&'a T);", Product::TypeParams, "T : 'static"},
      {"struct S<'a, T: ?Sized + Tr<'a> = &'a u8>(&'a T);", Product::TypeParams, "T : ? Sized"},
      {"struct S<'a, T: Tr<'a>>(&'a T);", Product::TypeParams, "T"},
      {"struct S;", Product::TypeParams, ""},
      {"struct S<>;", Product::StaticBounds, ""},
  });
}

// The names for output keep `r#`, while the set used for lookups holds the bare name. That is why
// a field written `T` counts as a use of the parameter `r#T` in the last row.
TEST(AnalysisTest, RawTypeParameterNamesKeepTheirPrefixInTheOutputOnly) {
  expect_cases({
      {"struct S<r#T>(r#T);", Product::TypeParamNames, "r#T"},
      {"struct S<r#T>(r#T);", Product::StaticBounds, "r#T : 'static"},
      {"struct S<r#T, U>(r#T, U);", Product::TypeParamSet, "T U"},
      {"struct S<r#T>(T);", Product::Usage, "T"},
  });
}

// Predicates on lifetimes disappear, and so do trait bounds on a type that names the item's
// lifetime: `&'a T: 'static + Tr` keeps only its outlives part and becomes `& 'static T :
// 'static`. If no bound is left, as with `&'a T: IntoIterator`, the whole predicate goes.
TEST(AnalysisTest, WherePredicatesKeepTypePredicatesOnly) {
  expect_cases({
      {"struct S<'a, T, F> where T: Copy, 'a: 'static, for<'x> F: Fn(&'x T) { f: &'a F, t: T }",
       Product::WherePredicates, "T : Copy | for < 'x > F : Fn ( & 'x T )"},
      {"struct S<'a, T>(&'a T) where T: 'a;", Product::WherePredicates, "T : 'static"},
      {"struct S<'a, T>(&'a T) where &'a T: IntoIterator, T: Copy;", Product::WherePredicates,
       "T : Copy"},
      {"struct S<'a, T>(&'a T) where &'a T: 'static + Tr;", Product::WherePredicates, "& 'static T : 'static"},
      // Without a lifetime parameter nothing is replaced, not even a binder's lifetime.
      {"struct S<T>(T) where for<'_does_not_matter> T: Fn(&'_does_not_matter u8);", Product::WherePredicates,
       "for < '_does_not_matter > T : Fn ( & '_does_not_matter u8 )"},
      {"struct S<'a, 'b: 'a>(&'a &'b ()) where 'b: 'a;", Product::WherePredicates, ""},
      {"struct S<T> where { t: T }", Product::WherePredicates, ""},
      {"struct S<T>(T);", Product::WherePredicates, ""},
      {"enum E<T> where Vec<T>: Clone, { A(T) }", Product::WherePredicates, "Vec < T >: Clone"},
  });
}

// Each bound that names the item's lifetime (or all of a predicate whose bounded type names it)
// is stated for every lifetime in its place when it is a trait bound, and again at {LT} when it
// is an outlives bound that says something there; never a maybe bound.
TEST(AnalysisTest, BoundsNamingTheLifetimeAreRestatedAtTheFreshLifetime) {
  // With no binders in the item, the copies of trait bounds are quantified over `'_plome` and the
  // outlives bounds are stated at `'plome`. In the row with `&'a T: IntoIterator + ?Sized + 'a +
  // 'static`, the trait gives the `for` copy, `?Sized` is dropped, `'a` adds nothing at the new
  // lifetime, and `'static` gives the second predicate. A binder already present, such as
  // `for<'x>`, is kept behind the added lifetime.
  expect_cases({
      {"struct S<'a, T: ?Sized + 'a>(&'a T);", Product::LtBounds, ""},
      {"struct S<'a, T>(&'a T) where T: 'a;", Product::LtBounds, ""},
      {"struct S<'a, T: Clone + Tr<'a> + ?Sized>(&'a T);", Product::LtBounds, "for < '_plome > T : Tr < '_plome >"},
      {"struct S<'a, T>(&'a T) where &'a T: IntoIterator + ?Sized + 'a + 'static;", Product::LtBounds,
       "for < '_plome > & '_plome T : IntoIterator | & 'plome T : 'static"},
      {"struct S<'a, T>(&'a T) where for<'x> &'x T: Tr<'x, 'a> + Copy;", Product::LtBounds,
       "for < '_plome , 'x > & 'x T : Tr < 'x , '_plome >"},
      {"struct S<'a, F: for<'x> Fn(&'x str, &'a str)>(&'a F);", Product::LtBounds,
       "for < '_plome , 'x > F : Fn ( & 'x str , & '_plome str )"},
      {"struct S<'a, T>(&'a T) where for<'x> &'x &'a T: Copy;", Product::LtBounds,
       "for < '_plome , 'x > & 'x & '_plome T : Copy"},
      {"struct S<'a, T>(&'a T) where for<'x> &'x &'a T: 'static;", Product::LtBounds,
       "for < 'x > & 'x & 'plome T : 'static"},
      // The lifetime parameter's own bounds; `'static: 'a` and `'a: 'a` say nothing.
      {"struct S<'a: 'static>(&'a str);", Product::LtBounds, "'plome : 'static"},
      {"struct S<'a>(&'a str) where 'a: 'static + 'a, 'static: 'a;", Product::LtBounds, "'plome : 'static"},
      // Source order: the parameters, then the where clause.
      {"struct S<'r#a, T: Tr<'a>, U: Tr<'r#a>>(&'a (T, U)) where Vec<&'a T>: Tr<'static>;", Product::LtBounds,
       "for < '_plome > T : Tr < '_plome > | for < '_plome > U : Tr < '_plome > | "
       "for < '_plome > Vec <& '_plome T > : Tr < 'static >"},
      // A binder moves {LT} on; the copies use it.
      {"struct S<'a, T: Tr<'a>>(&'a T, for<'plome> fn(&'plome u8));", Product::LtBounds,
       "for < '__plome > T : Tr < '__plome >"},
      // Bounds that do not name it have no copy; without a lifetime parameter there is none.
      {"struct S<'a, T: Clone>(&'a T) where T: Tr<'static>, for<'x> T: Fn(&'x u8);", Product::LtBounds, ""},
      {"struct S<T: Tr<'static>>(T) where T: 'static;", Product::LtBounds, ""},
  });
}

// The name is stored without its apostrophe and without `r#`, and it is found wherever the
// lifetime stands in the list. An item without a lifetime gets the placeholder `_does_not_matter`,
// which the analysis carries on with like an ordinary name.
TEST(AnalysisTest, ItemLifetimeName) {
  expect_cases({
      {"struct S<'a>(&'a ());", Product::LtName, "a"},
      {"struct S<'r#a>(&'a ());", Product::LtName, "a"},
      {"struct S<T, 'b>(&'b T);", Product::LtName, "b"},
      {"struct S<T>(T);", Product::LtName, "_does_not_matter"},
      {"struct S<'plome>(&'plome str);", Product::LtName, "plome"},
  });
}

// The depth is a maximum over the generic parameters, the where clause and every field type.
TEST(AnalysisTest, FreshLifetimesAvoidEveryBinderLifetime) {
  // The depth is one more than the number of underscores before `plome` in the deepest binder
  // lifetime, or 0 without such a binder. The first fresh lifetime has that many underscores and
  // the second has one more: a binder of `'__plome` gives depth 3, then `'___plome` and
  // `'____plome`. Binders inside macro arguments and const defaults count as well, and `'r#_plome`
  // counts as `'_plome`. The item's own parameter `'plome` does not raise the depth.
  expect_cases({
      {"struct S<'a, T>(&'a T);", Product::FreshLts, "0 'plome '_plome"},
      {"struct S(for<'plome> fn(&'plome str));", Product::FreshLts, "1 '_plome '__plome"},
      {"struct S<T: for<'_plome> Fn(&'_plome str)>(T, for<'plome> fn(&'plome str));", Product::FreshLts,
       "2 '__plome '___plome"},
      {"struct S<'a, const N: usize = { let f = for<'__plome> |x: &'__plome u8| *x; 0 }>(&'a ());",
       Product::FreshLts, "3 '___plome '____plome"},
      {"struct S<F>(F) where for<'_plome> F: Fn(&'_plome str);", Product::FreshLts, "2 '__plome '___plome"},
      {"struct S<'plome>(&'plome str);", Product::FreshLts, "0 'plome '_plome"},
      {"enum E { A(m!(for<'plome> fn(&'plome str))), B { x: for<'r#_plome> fn(&'_plome u8) } }",
       Product::FreshLts, "2 '__plome '___plome"},
      {"enum E<T: for<'plome> Tr<'plome>> {}", Product::FreshLts, "1 '_plome '__plome"},
  });
}

// Reading the enum row field by field: `&'a T` uses both, `T::Item` counts as neither, `<T as
// Tr>::Item` uses T, and the tokens of a macro call count for nothing, which gives "LT - T -".
// Variant B has no field and so no entry. `'static` and elided lifetimes are not uses, but a type
// mentioned inside an array length is.
TEST(AnalysisTest, FieldUsageInViewOrder) {
  expect_cases({
      {"struct Foo<'a, T> { name: &'a str, items: Vec<T>, count: u32, map: Bar<'a, T> }", Product::Usage,
       "L T - LT"},
      {"enum E<'a, T> { A(&'a T), B, C { x: T::Item, y: <T as Tr>::Item }, D(m!(T, 'a)) }", Product::Usage,
       "LT - T -"},
      {"struct S<'a>(&'static str, Cow<'a, str>, fn(&str) -> usize);", Product::Usage, "- L -"},
      {"struct S<'r#a, T>(&'a T, &'r#a ());", Product::Usage, "LT L"},
      {"struct S(&'static str, &'_does_not_matter ());", Product::Usage, "- L"},
      {"struct S<'a, T>(PhantomData<&'a T>, [u8; { let x: T; 0 }]);", Product::Usage, "LT T"},
      {"enum E {}", Product::Usage, ""},
      {"struct S;", Product::Usage, ""},
  });
}

// The number of lifetimes is looked at before the helper attribute. With none the form is
// lifetime-free even if the manual proof is asked for, and with two the item is rejected either
// way. Only an item with exactly one lifetime leaves a choice between automatic and manual.
TEST(AnalysisTest, FormFollowsTheLifetimeCount) {
  expect_cases({
      {"struct S<T>(T);", Product::Form, "lifetime-free"},
      {"#[plome(prove_covariance_manually)] struct S<T>(T);", Product::Form, "lifetime-free"},
      {"struct S<'a, 'b>(&'a &'b ());", Product::Form, "rejected"},
      {"#[plome(prove_covariance_manually)] struct S<'a, T, 'b>(&'a &'b T);", Product::Form, "rejected"},
      {"struct S<'a>(&'a ());", Product::Form, "automatic"},
  });
}

// Only an attribute of the item itself, with the path `plome` and exactly the one identifier
// `prove_covariance_manually` in any delimiter, asks for the manual proof.
TEST(AnalysisTest, HelperAttributeShapes) {
  struct AttrCase {
    const char* attrs;
    const char* form;
  };
  // Rows that expect "automatic" cover near misses: extra tokens or a trailing comma, a nested
  // group, a string value, a raw identifier, and longer or different paths. An attribute that does
  // not match is simply passed over, so one further down the list can still select the manual
  // form.
  const AttrCase cases[] = {
      {"#[plome(prove_covariance_manually)]", "manual"},
      {"#[plome[prove_covariance_manually]]", "manual"},
      {"#[plome{prove_covariance_manually}]", "manual"},
      {"#[doc = \"x\"] #[plome(other)] #[plome(prove_covariance_manually)]", "manual"},
      {"/// docs\n#[plome(prove_covariance_manually)]", "manual"},
      {"#[plome]", "automatic"},
      {"#[plome(other)]", "automatic"},
      {"#[plome(prove_covariance_manually, x)]", "automatic"},
      {"#[plome(prove_covariance_manually,)]", "automatic"},
      {"#[plome((prove_covariance_manually))]", "automatic"},
      {"#[plome = \"prove_covariance_manually\"]", "automatic"},
      {"#[plome(r#prove_covariance_manually)]", "automatic"},
      {"#[plome()]", "automatic"},
      {"#[r#plome(prove_covariance_manually)]", "automatic"},
      {"#[::plome(prove_covariance_manually)]", "automatic"},
      {"#[plome::x(prove_covariance_manually)]", "automatic"},
      {"#[x::plome(prove_covariance_manually)]", "automatic"},
      {"#[Plome(prove_covariance_manually)]", "automatic"},
      {"#[other(prove_covariance_manually)]", "automatic"},
  };
  for (const AttrCase& c : cases) {
    // The struct has exactly one lifetime because only then does the attribute decide the form;
    // with none or several, each row would give the same answer whatever its attribute.
    std::string source = std::string(c.attrs) + " struct S<'a>(&'a ());";
    EXPECT_EQ(analyze_text(source.c_str(), Product::Form), c.form) << "attributes: " << c.attrs;
  }
  // The helper attribute on a field or on a variant is not one of the item's own, so both items
  // stay automatic.
  expect_cases({
      {"struct S<'a>(#[plome(prove_covariance_manually)] &'a ());", Product::Form, "automatic"},
      {"enum E<'a> { #[plome(prove_covariance_manually)] A(&'a ()) }", Product::Form, "automatic"},
  });
}

// The manual form borrows every field, so it refuses a packed struct; the other forms do not
// look at `repr`. Only a top-level `packed` among the arguments of `repr` counts.
TEST(AnalysisTest, PackedItemsRefuseTheManualFormOnly) {
  struct PackedCase {
    const char* attrs;
    const char* form;
  };
  // The attributes may come in either order, and every `repr` has to be read: in the third row the
  // first one holds only `C` and the second one holds `packed`. The rows that stay manual put
  // `packed` one level too deep, in a string value, or outside `repr`.
  const PackedCase cases[] = {
      {"#[plome(prove_covariance_manually)] #[repr(packed)]", "rejected"},
      {"#[repr(C, packed(2))] #[plome(prove_covariance_manually)]", "rejected"},
      {"#[plome(prove_covariance_manually)] #[repr(C)] #[repr(packed)]", "rejected"},
      {"#[repr(packed)]", "automatic"},
      {"#[plome(prove_covariance_manually)] #[repr(C, align(8))]", "manual"},
      {"#[plome(prove_covariance_manually)] #[repr(C(packed))]", "manual"},
      {"#[plome(prove_covariance_manually)] #[repr = \"packed\"]", "manual"},
      {"#[plome(prove_covariance_manually)] #[packed]", "manual"},
      {"#[plome(prove_covariance_manually)] #[other(packed)]", "manual"},
  };
  for (const PackedCase& c : cases) {
    std::string source = std::string(c.attrs) + " struct S<'a>(&'a ());";
    EXPECT_EQ(analyze_text(source.c_str(), Product::Form), c.form) << "attributes: " << c.attrs;
  }
  // Without a lifetime the manual form is never chosen, so the same pair of attributes that is
  // rejected above has no effect here.
  expect_cases({
      {"#[plome(prove_covariance_manually)] #[repr(packed)] struct S(u8);", Product::Form, "lifetime-free"},
  });
}

TEST(AnalysisTest, ArgumentsAsOneIdentifierRefuseKeywords) {
  // These words have to give a null result although each is a single token between the
  // parentheses. The raw spelling `r#async` below is an ordinary identifier and has to be
  // accepted, prefix included.
  for (const char* word : {"self", "static", "_", "async", "dyn", "type"}) {
    std::string source = "#[plome(" + std::string(word) + ")] struct S;";
    std::unique_ptr<ParsedInput> input = parse_input(source);
    // ASSERT is needed wherever the item is dereferenced next, since a source that failed to parse
    // leaves it null.
    ASSERT_TRUE(input->item) << input->error;
    EXPECT_EQ(attr_args_as_ident(*input->item->child(NodeKind::Attr)), nullptr) << word;
  }
  std::unique_ptr<ParsedInput> input = parse_input("#[plome(r#async)] struct S;");
  ASSERT_TRUE(input->item) << input->error;
  const Token* ident = attr_args_as_ident(*input->item->child(NodeKind::Attr));
  ASSERT_NE(ident, nullptr);
  EXPECT_EQ(ident->text, "r#async");
}

// Tokens copied from the input keep pointing at the user's source, while tokens the derive makes
// up carry the call site. A compile error in the generated code can then still point at the user's
// own type parameter.
TEST(AnalysisTest, CopiedNamesKeepTheirInputSpans) {
  std::unique_ptr<ParsedInput> input = parse_input("struct S<'a, T, U>(&'a T, U);");
  ASSERT_TRUE(input->item) << input->error;
  Analysis a(input->arena);
  Failure failure(input->arena);
  ASSERT_TRUE(analyze(input->arena, *input->item, &a, failure)) << failure.panic_message();
  // Guards the index [1] below. The two bounds belong to T and U in declaration order.
  ASSERT_EQ(a.static_bounds.size(), 2u);
  EXPECT_EQ(a.name->span, span_of(*input, "S"));
  EXPECT_EQ(a.type_param_names[1]->span, span_of(*input, "U"));
  TokenBuilder out(input->arena);
  // Flattens the second bound, `U : 'static`, back into tokens so that each span can be looked at
  // on its own.
  out.append(*a.static_bounds[1]);
  const Vec<Token>& bound = out.tokens();
  ASSERT_EQ(bound.size(), 4u);  // U : ' static
  EXPECT_EQ(bound[0].span, span_of(*input, "U"));
  // Starts at 1, because token 0 is the copied name; the colon, the apostrophe and `static` are
  // made up.
  for (size_t i = 1; i < bound.size(); ++i) EXPECT_EQ(bound[i].span, kCallSite) << i;
}

// Covers the three shapes of a variant: tuple, named fields and unit.
TEST(AnalysisTest, StructureViewBindsByValue) {
  std::unique_ptr<ParsedInput> input = parse_input("enum E<'a> { A(&'a ()), B { x: u8, y: u8 }, C }");
  ASSERT_TRUE(input->item) << input->error;
  Analysis a(input->arena);
  Failure failure(input->arena);
  ASSERT_TRUE(analyze(input->arena, *input->item, &a, failure)) << failure.panic_message();
  // Without this count an empty view would pass, since the loop below would have nothing to look
  // at. The unit variant C is counted here although it has no binding.
  ASSERT_EQ(a.structure.variants.size(), 3u);
  for (const VariantView& v : a.structure.variants)
    for (const Binding& b : v.bindings) EXPECT_EQ(b.style, BindingStyle::ByValue);
}

// Cut off the names of the located checks, so that a test compares only the number behind it.
constexpr Str kCheckPrefix = "__plome_derive_check_";

// What the chosen form asks of a field stands in that field's binding: per binding, the manual
// form's demand ("P" plomeable, "S" static, "+" with a where-clause predicate) or the
// automatic form's located check (its number, or "-").
std::string field_decisions(const char* source) {
  std::unique_ptr<ParsedInput> input = parse_input(source);
  if (!input->item) return input->error;
  Analysis a(input->arena);
  Failure failure(input->arena);
  if (!analyze(input->arena, *input->item, &a, failure)) return std::string(failure.panic_message());
  std::vector<std::string> parts;
  for (const VariantView& variant : a.structure.variants) {
    for (const Binding& binding : variant.bindings) {
      const FieldFacts& facts = binding.facts;
      // The two forms fill in different facts. The manual form sets a demand and perhaps a
      // predicate, the automatic form a check name, which stays empty for a field that needs no
      // located check.
      if (a.form == Form::Manual) {
        parts.push_back(std::string(facts.demand == DemandKind::Plomeable ? "P" : "S") +
                        (facts.predicate ? "+" : ""));
      } else {
        parts.push_back(facts.check_name.empty() ? "-" : std::string(facts.check_name.substr(kCheckPrefix.size())));
      }
    }
  }
  return join(parts, " ");
}

TEST(AnalysisTest, EachBindingCarriesWhatTheFormAsksOfItsField) {
  // `&'a str` uses the lifetime and gives "P". `T` has no lifetime but a type parameter, so its
  // static demand needs a predicate: "S+". `Cell<&'a T>` uses both, giving "P+", and `u8` uses
  // neither, giving "S". The unit variant adds nothing.
  EXPECT_EQ(field_decisions("#[plome(prove_covariance_manually)] "
                            "enum E<'a, T> { A(&'a str, T), B { x: Cell<&'a T>, y: u8 }, C }"),
            "P S+ P+ S");
  // Only the fields with `Cell` get a located check here; a plain reference and `u8` get none. The
  // numbers run on across variants and count just the fields that have a check, so the second
  // `Cell` is 1 although it is the fourth field.
  EXPECT_EQ(field_decisions("enum E<'a> { A(Cell<&'a str>), B(&'a str, u8), C { x: Cell<&'a u8> } }"),
            "0 - - 1");
}

// ---- The generator ----

std::string expand_text(const char* source, std::string* panic) {
  std::unique_ptr<ParsedInput> input = parse_input(source);
  if (!input->item) return input->error;
  Expansion expansion = plomeable_derive_impl(input->arena, *input->item);
  // Written only on a panic, so the caller has to pass in an empty string to be able to tell the
  // two outcomes apart.
  if (expansion.failure.panicked()) *panic = std::string(expansion.failure.panic_message());
  return render_tokens(expansion.tokens);
}

// A union is refused before anything else is judged: the second source has two lifetimes and still
// ends in the panic instead of the compile error about lifetimes, and the third shows that the
// helper attribute makes no difference.
TEST(GeneratorTest, UnionPanicsWhateverItsGenericsAndAttributes) {
  for (const char* source : {
           "union U { a: u8, b: u16 }",
           "union U<'a, 'b> { a: &'a u8, b: &'b u16 }",
           "#[plome(prove_covariance_manually)] union U<'a, T: Copy> where T: Clone { a: &'a T }",
       }) {
    // Declared inside the loop so that a message from one source cannot pass for the result of the
    // next.
    std::string panic;
    // A panic comes without any output tokens, so the rendered text is empty.
    EXPECT_EQ(expand_text(source, &panic), "") << source;
    EXPECT_EQ(panic,
              "the structure walker could not build its view of the item: "
              "Error(\"unexpected unsupported untagged union\")")
        << source;
  }
}

TEST(GeneratorTest, SeveralLifetimesGiveOneCompileErrorAtTheParameterList) {
  for (const char* source : {
           "struct S<'a, 'b>(&'a &'b ());",
           "#[plome(prove_covariance_manually)] enum E<T, 'a, 'b, 'c> { A(&'a &'b &'c T) }",
       }) {
    std::unique_ptr<ParsedInput> input = parse_input(source);
    ASSERT_TRUE(input->item) << input->error;
    Expansion expansion = plomeable_derive_impl(input->arena, *input->item);
    // This refusal is a normal result made of tokens, unlike the panic for a union.
    EXPECT_FALSE(expansion.failure.panicked());
    EXPECT_EQ(render_tokens(expansion.tokens),
              ":: core :: compile_error ! { \"derive(Plomeable) cannot have multiple lifetime parameters\" }")
        << source;
    // The error is reported at the opening angle bracket of the parameter list, not at one of the
    // surplus lifetimes.
    Span open_angle = span_of(*input, "<");
    // The rejection is also handed back as a value, for tools that read it.
    ASSERT_TRUE(expansion.failure.rejected()) << source;
    // One message per item, however many lifetimes are too many: the enum has three and still gets
    // a single one.
    ASSERT_EQ(expansion.failure.rejection().messages.size(), 1u);
    EXPECT_EQ(expansion.failure.rejection().messages[0].text,
              "derive(Plomeable) cannot have multiple lifetime parameters");
    EXPECT_EQ(expansion.failure.rejection().messages[0].start, open_angle);
    // Each colon is a token of its own, so `::core::compile_error` takes up indexes 0 to 5. Then
    // come `!` at 6, the brace at 7, the message at 8 and the closing brace at 9. The count is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(expansion.tokens.size(), 10u);
    EXPECT_EQ(expansion.tokens[5].span, open_angle);  // compile_error
    EXPECT_EQ(expansion.tokens[8].span, open_angle);  // the message
  }
}

// Several lifetimes are refused before the manual form's own refusal of a packed struct.
TEST(GeneratorTest, PackedManualItemGivesOneCompileErrorAtPacked) {
  // `at` is the text of the source token at which the error has to stand.
  struct PackedCase {
    const char* source;
    const char* message;
    const char* at;
  };
  // The second item has both faults, a packed layout and two lifetimes. It has to report the
  // lifetimes, at the angle bracket, and say nothing about packing.
  const PackedCase cases[] = {
      {"#[plome(prove_covariance_manually)] #[repr(C, packed(4))] struct S<'a>(&'a u8);",
       "derive(Plomeable) cannot prove the fields of a packed struct: #[plome(prove_covariance_manually)] borrows "
       "each field, and a field of a packed struct may be unaligned",
       "packed"},
      {"#[plome(prove_covariance_manually)] #[repr(packed)] struct S<'a, 'b>(&'a &'b u8);",
       "derive(Plomeable) cannot have multiple lifetime parameters", "<"},
  };
  for (const PackedCase& c : cases) {
    std::unique_ptr<ParsedInput> input = parse_input(c.source);
    ASSERT_TRUE(input->item) << input->error;
    Expansion expansion = plomeable_derive_impl(input->arena, *input->item);
    EXPECT_FALSE(expansion.failure.panicked());
    EXPECT_EQ(render_tokens(expansion.tokens), std::string(":: core :: compile_error ! { \"") + c.message + "\" }")
        << c.source;
    ASSERT_EQ(expansion.tokens.size(), 10u) << c.source;
    EXPECT_EQ(expansion.tokens[5].span, span_of(*input, c.at)) << c.source;  // compile_error
    EXPECT_EQ(expansion.tokens[8].span, span_of(*input, c.at)) << c.source;  // the message
  }
}

// The analysis refuses what would hand the compiler a search without end or a bound it cannot
// state, each with one compile error at the name or binding that causes it; the n-th token of
// that text in the source is where the error stands.
TEST(GeneratorTest, RefusalsStandAtTheirCause) {
  // Expected for the manual form when a field that mentions a type or const parameter also names
  // the item, be it as `Self`, by its name or as `self::S`.
  constexpr const char* kItself =
      "derive(Plomeable) cannot prove a field that names the item itself when the item has type or const "
      "parameters: its demand would require the impl it belongs to; derive without "
      "#[plome(prove_covariance_manually)], or put the field behind a type with its own Plomeable impl";
  // Expected in either form, since the bound has to be restated whichever way the proof is made.
  constexpr const char* kBinding =
      "derive(Plomeable) cannot restate this bound for a shorter lifetime: it binds an associated type to the "
      "item's lifetime, which no argument of the trait names, so it holds at one lifetime only; name the lifetime "
      "among the trait's arguments (`Tr<'a, Out = &'a u8>`)";
  // `n` counts from 0 among the tokens with the text `at`. The item's name needs 1, because
  // occurrence 0 is its own declaration.
  struct RefusalCase {
    const char* source;
    const char* message;
    const char* at;
    size_t n;
  };
  // A self reference is found at any depth, inside tuples, boxes and qualified paths, and a path
  // such as `self::S` is reported at its first segment. A return type counts as a binding without
  // a name, so the error stands at the `-` of the arrow, which is a token of its own. For nested
  // bindings the outer name, `IntoIter`, is reported.
  const RefusalCase cases[] = {
      {"#[plome(prove_covariance_manually)] struct S<'a, T> { f: Box<(T, &'a str, Self)> }", kItself, "Self", 0},
      {"#[plome(prove_covariance_manually)] struct S<'a, T> { f: Option<Box<S<'a, T>>> }", kItself, "S", 1},
      {"#[plome(prove_covariance_manually)] struct S<'a, T> { f: Vec<self::S<'a, T>> }", kItself, "self", 0},
      {"#[plome(prove_covariance_manually)] enum E<'a, const N: usize> { A(&'a u8), B(Box<Sel<N, E<'a, N>>>) }",
       kItself, "E", 1},
      {"#[plome(prove_covariance_manually)] struct S<'a, T> { f: (T, <Self as Tr>::X) }", kItself, "Self", 0},
      {"struct S<'a, I: Iterator<Item = &'a u8>> { x: &'a u8, i: I }", kBinding, "Item", 0},
      {"struct S<'a, F> where F: Fn() -> &'a str { f: F, s: &'a str }", kBinding, "-", 0},
      {"#[plome(prove_covariance_manually)] struct S<'a, F: for<'x> Fn(&'x u8) -> &'a u8> { f: F, s: &'a u8 }",
       kBinding, "-", 0},
      {"struct S<'a, I: IntoIterator<IntoIter: Iterator<Item = &'a u8>>> { x: &'a u8, i: I }", kBinding, "IntoIter",
       0},
  };
  for (const RefusalCase& c : cases) {
    std::unique_ptr<ParsedInput> input = parse_input(c.source);
    ASSERT_TRUE(input->item) << input->error;
    // The arena belongs to `input`, which therefore has to stay alive while the expansion's tokens
    // are being looked at.
    Expansion expansion = plomeable_derive_impl(input->arena, *input->item);
    EXPECT_FALSE(expansion.failure.panicked()) << c.source;
    EXPECT_EQ(render_tokens(expansion.tokens), std::string(":: core :: compile_error ! { \"") + c.message + "\" }")
        << c.source;
    ASSERT_EQ(expansion.tokens.size(), 10u) << c.source;
    // Only the span of `compile_error` is compared here, at index 5 of the ten tokens.
    EXPECT_EQ(expansion.tokens[5].span, span_of(*input, c.at, c.n)) << c.source;
  }
  // Other paths of the same name, and a field demand without a type parameter, are not refused.
  for (const char* source : {"#[plome(prove_covariance_manually)] struct S<'a, T> { f: &'a m::S<T> }",
                             "#[plome(prove_covariance_manually)] struct S<'a, T> { t: T, f: Option<Box<S<'a, u8>>> }",
                             "#[plome(prove_covariance_manually)] struct S<'a> { f: Option<Box<Self>>, s: &'a u8 }",
                             "struct S<'a, T: Tr<'a, Out = &'a u8>, F: Fn(&'a u8) -> &'a u8> { t: &'a T, f: F }"}) {
    std::unique_ptr<ParsedInput> input = parse_input(source);
    ASSERT_TRUE(input->item) << input->error;
    // Each source is one step away from a refusal: `m::S` is another type, `S<'a, u8>` mentions no
    // type parameter, `Self` stands in an item without type parameters, and the last bounds name
    // `'a` among the arguments of their traits as well as in the binding.
    EXPECT_FALSE(plomeable_derive_impl(input->arena, *input->item).failure.rejected()) << source;
  }
}

// An empty list `<>` is treated like no list at all: both fall back to the call site although the
// first one has an angle bracket in the source.
TEST(GeneratorTest, SpanOfTheGenerics) {
  struct SpanCase {
    const char* source;
    bool at_open_angle;
  };
  for (SpanCase c : {SpanCase{"struct S<'a, 'b>(&'a &'b ());", true}, SpanCase{"struct S<>;", false},
                     SpanCase{"struct S;", false}}) {
    std::unique_ptr<ParsedInput> input = parse_input(c.source);
    ASSERT_TRUE(input->item) << input->error;
    // span_of is asked only where the row expects the bracket, since `struct S;` contains none to
    // find.
    Span expected = c.at_open_angle ? span_of(*input, "<") : kCallSite;
    EXPECT_EQ(generics_span(item_generics(*input->item)), expected) << c.source;
  }
}

}  // namespace
}  // namespace plome
