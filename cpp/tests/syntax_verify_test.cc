// The layout check: trees whose children break their kinds' layouts, each caught with the node
// kind, the child at fault and where the node sits. (That every tree the parser makes passes is
// checked wherever the tests parse: the fixtures, the round trips, the corpus.)
#include "syntax_verify.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis.h"
#include "derive_input_fixture.h"
#include "keywords.h"
#include "str_ostream.h"
#include "syntax_view.h"

namespace plome {
namespace {

// Builds trees by hand, children in the order given, whether or not they fit.
class Trees {
 public:
  Element ident(const char* text) { return token(TokenKind::Ident, text); }
  Element punct(const char* c) { return token(TokenKind::Punct, c); }
  Element open(Delimiter delim, uint32_t group_len = 0) {
    Element e = token(TokenKind::Open, "");
    tokens_.back().delim = delim;
    tokens_.back().group_len = group_len;
    return e;
  }
  Element close(Delimiter delim) {
    Element e = token(TokenKind::Close, "");
    tokens_.back().delim = delim;
    return e;
  }
  Element node(NodeKind kind, std::initializer_list<Element> children) {
    std::vector<Element> all(children);
    return Element{nullptr, make_node(arena_, kind, all.data(), all.size())};
  }
  // A token made without its classification, as a maker of tokens that forgot it would.
  Element unclassified(TokenKind kind, const char* text) {
    Element e = token(kind, text);
    tokens_.back().tag = 0;
    return e;
  }
  // `name` as a one-segment path and as a path type.
  Element path(const char* name) { return node(NodeKind::Path, {node(NodeKind::PathSegment, {ident(name)})}); }
  Element path_type(const char* name) { return node(NodeKind::PathType, {path(name)}); }

 private:
  Element token(TokenKind kind, const char* text) {
    Token t;
    t.kind = kind;
    t.text = text;
    classify(t);
    tokens_.push_back(t);
    return Element{&tokens_.back(), nullptr};
  }
  Arena arena_;
  std::deque<Token> tokens_;
};

TEST(SyntaxVerifyTest, BrokenLayoutsAreCaught) {
  Trees t;
  const Token lone{};
  const Node* some_node = t.path("x").node;
  struct Case {
    const char* what;
    Element tree;
    const char* problem;
  };
  const Case cases[] = {
      {"a struct without its name: item_name would take the `;`",
       t.node(NodeKind::StructItem, {t.ident("struct"), t.punct(";")}),
       "StructItem: child 1 (`;`) does not fit its layout: Attr* Visibility? `struct` name GenericParams? "
       "(WhereClause? NamedFields | TupleFields WhereClause? `;` | WhereClause? `;`)"},
      {"a field whose type is a token: field_type reads the last child as a node",
       t.node(NodeKind::NamedField, {t.ident("a"), t.punct(":"), t.ident("u8")}),
       "NamedField: child 2 (`u8`) does not fit its layout: Attr* Visibility? name `:` Type"},
      {"a lifetime without its identifier",
       t.node(NodeKind::Lifetime, {t.punct("'")}),
       "Lifetime: its children end too early for its layout: `'` name"},
      {"a qualified self whose type is a path, not a type node",
       t.node(NodeKind::QSelf, {t.punct("<"), t.path("T"), t.punct(">")}),
       "QSelf: child 1 (Path) does not fit its layout: `<` Type (`as` Path)? `>`"},
      {"an attribute whose brackets do not close",
       t.node(NodeKind::Attr, {t.punct("#"), t.open(Delimiter::Bracket), t.path("a")}),
       "Attr: child 1 (`[`) opens a group it does not close"},
      {"a group closed by the wrong delimiter",
       t.node(NodeKind::SliceType, {t.open(Delimiter::Bracket), t.path_type("u8"), t.close(Delimiter::Paren)}),
       "SliceType: child 2 (`)`) closes no group it opened"},
      {"attribute arguments whose group length is wrong: repr_packed steps over groups by it",
       t.node(NodeKind::TokenTrees, {t.open(Delimiter::Paren, 5), t.ident("packed"), t.close(Delimiter::Paren)}),
       "TokenTrees: child 0 (`(`) says its group is 5 tokens long, its Close stands 2 after it"},
      {"a token without its tag: the grammar and the layouts read `'` from the tag",
       t.node(NodeKind::Lifetime, {t.unclassified(TokenKind::Punct, "'"), t.ident("a")}),
       "Lifetime: child 0 (`'`) is not classified as its text says"},
      {"a keyword without its tag",
       t.node(NodeKind::PtrType, {t.punct("*"), t.unclassified(TokenKind::Ident, "const"), t.path_type("u8")}),
       "PtrType: child 1 (`const`) is not classified as its text says"},
      {"a child that is both a token and a node",
       t.node(NodeKind::Path, {Element{&lone, some_node}}),
       "Path: child 0 is both a token and a node"},
      {"a broken node deep in the tree is named with where it sits",
       t.node(NodeKind::EnumItem,
              {t.ident("enum"), t.ident("E"),
               t.node(NodeKind::VariantList, {t.open(Delimiter::Brace), t.node(NodeKind::Variant, {t.punct("=")}),
                                              t.close(Delimiter::Brace)})}),
       "Variant: child 0 (`=`) does not fit its layout: Attr* Visibility? name (NamedFields | TupleFields)? "
       "Discriminant? "
       "(in EnumItem > VariantList)"},
  };
  for (const Case& c : cases) EXPECT_EQ(verify(*c.tree.node), c.problem) << c.what;
}

// The trees the views themselves build keep the layouts.
TEST(SyntaxVerifyTest, ParametersWithoutDefaultsKeepTheirLayouts) {
  std::unique_ptr<testing::ParsedInput> input =
      testing::parse_input("struct S<T: Clone = u8, U: = u8, V:, const N: usize = 3>(T, U, V);");
  ASSERT_TRUE(input->item) << input->error;
  Arena& arena = input->arena;
  size_t checked = 0;
  for (const Node& param : child_nodes(*item_generics(*input->item))) {
    const Node* stripped = param.is(NodeKind::TypeParam) ? type_param_without_default(arena, param)
                                                         : const_param_without_default(arena, param);
    EXPECT_EQ(verify(*stripped), "") << testing::render(arena, param);
    ++checked;
  }
  EXPECT_EQ(checked, 4u);
}

// The parameters and predicates the analysis builds for the impl keep the layouts the output
// forms render them by.
TEST(SyntaxVerifyTest, TheAnalysisBuildsNodesInTheirLayouts) {
  const char* const items[] = {
      "struct S<'a, T: Clone + 'a = u8, const N: usize = 3>(&'a [T; N]);",
      "struct S<'a, T: ?Sized + Tr<'a, Item = &'a u8>>(&'a T) where T: 'a, for<'x> &'x T: Tr<'a>;",
      "#[plome(prove_covariance_manually)] struct S<'a, T: Tr<'a, Out = &'a u8>> where T::Out: Copy { a: &'a T }",
      "enum E<'a, T: 'a> where Vec<T>: Clone { A(&'a T), B { b: Option<T> } }",
      "struct S<T>(T) where T: Copy;",
  };
  size_t checked = 0;
  for (const char* source : items) {
    std::unique_ptr<testing::ParsedInput> input = testing::parse_input(source);
    ASSERT_TRUE(input->item) << input->error << "\n" << source;
    Failure failure(input->arena);
    Analysis analysis(input->arena);
    ASSERT_TRUE(analyze(input->arena, *input->item, &analysis, failure))
        << failure.panic_message() << (failure.rejected() ? failure.rejection().messages[0].text : Str()) << "\n"
        << source;
    for (const Vec<const Node*>* built :
         {&analysis.impl_params, &analysis.where_predicates, &analysis.static_bounds, &analysis.lt_bounds})
      for (const Node* node : *built) {
        EXPECT_EQ(verify(*node), "") << testing::render(input->arena, *node) << "\n" << source;
        ++checked;
      }
  }
  EXPECT_GE(checked, std::size(items));  // every item has some
}

}  // namespace
}  // namespace plome
