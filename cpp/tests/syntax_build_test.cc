// The constructors of the nodes the derive writes itself: each node is the tree the grammar makes
// of its tokens, and a node taken from the input ends alone wherever it is put.
#include "syntax_build.h"

#include <gtest/gtest.h>

#include <string>

#include "derive_input_fixture.h"
#include "parser.h"
#include "spaced_tokens.h"
#include "syntax_dump.h"
#include "syntax_verify.h"
#include "syntax_view.h"
#include "token_builder.h"

namespace plome {
namespace {

using testing::parse_input;
using testing::ParsedInput;
using testing::spaced;

// The node's own tokens, as TokenBuilder::append copies them but for its making the last one
// alone: a built node must already end alone.
Vec<Token> tokens_of(Arena& arena, const Node& node) {
  Vec<Token> tokens(arena);
  struct Flatten {
    Vec<Token>& out;
    void operator()(const Node& n) {
      for (const Element& e : n) {
        if (e.token) out.push_back(*e.token);
        else (*this)(*e.node);
      }
    }
  };
  Flatten{tokens}(node);
  return tokens;
}

// The node's layout, then what the rule makes of the node's tokens against the node itself: the
// same tree dump and the same tokens, spacing included. "" when they agree.
std::string grammar_disagrees(Arena& arena, const Node& built, bool (*rule)(Parser&)) {
  std::string layout = verify(built);
  if (!layout.empty()) return layout;
  TokenBuilder out(arena);
  out.append(built);
  Failure failure(arena);
  const Node* parsed = parse_all(arena, Cursor::over(out.tokens()), rule, failure);
  if (!parsed) return "does not parse: " + spaced(out.tokens());
  if (dump(*parsed) != dump(built)) return "built " + dump(built) + "\nparsed " + dump(*parsed);
  std::string own = spaced(tokens_of(arena, built));
  if (own != spaced(out.tokens())) return "tokens " + own + "\nrendered " + spaced(out.tokens());
  return "";
}

class SyntaxBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = parse_input(
        "struct S<'a, #[cfg(x)] T: Clone + ?Sized + (for<'y> Tr<'a, 'y>), U>"
        " where for<'x> Vec<T>: Tr<'x>, 'a: 'static + 'a"
        " { f: Option<Vec<T>>, g: Self::X<T>, h: &'a T }");
    ASSERT_TRUE(input_->item) << input_->error;
    item_ = input_->item;
  }

  Arena& arena() { return input_->arena; }
  const Node& param(size_t n) {
    NodeRange params = child_nodes(*item_generics(*item_));
    auto it = params.begin();
    while (n-- > 0) ++it;
    return *it;
  }
  const Node& field(size_t n) {
    NodeRange fields = child_nodes(*item_fields(*item_));
    auto it = fields.begin();
    while (n-- > 0) ++it;
    return field_type(*it);
  }
  // `Vec<T>` of `Option<Vec<T>>`, whose `>` the input writes joint with the one after it.
  const Node& vec_of_t() {
    const Node& option = *segment_args(last_path_segment(*field(0).child(NodeKind::Path)));
    return *child_nodes(option).begin();
  }
  const Node& bound(const Node& bounds, size_t n) {
    NodeRange all = child_nodes(bounds);
    auto it = all.begin();
    while (n-- > 0) ++it;
    return *it;
  }

  std::unique_ptr<ParsedInput> input_;
  const Node* item_ = nullptr;
};

TEST_F(SyntaxBuildTest, EachNodeIsWhatTheGrammarMakesOfItsTokens) {
  Arena& a = arena();
  const Node& t_param = param(1);
  const Node& t_bounds = *type_param_bounds(t_param);
  const Node& trait_bound = bound(t_bounds, 2);  // (for<'y> Tr<'a, 'y>)
  const Node* lt2 = make_lifetime(a, LifetimeText{"'_plome"});
  const Node* static_lt = make_lifetime(a, LifetimeText{"'static"});
  const Token& t_name = *generic_param_name(t_param);
  const Token& s_name = *item_name(*item_);
  const Node* item_args = make_generic_args(a, {lt2, make_name_type(a, t_name)});
  const Node* item_type = make_path_type(a, *make_path(a, {make_path_segment(a, s_name, item_args)}));
  constexpr Token kOutput = ident_token("Output");
  constexpr Token kPlome = ident_token("plome");
  const Node* plomeable = make_path(
      a, {make_path_segment(a, kPlome),
          make_path_segment(a, s_name, make_generic_args(a, {lt2, make_assoc_type(a, kOutput, vec_of_t())}))});
  const Node& bound_binder_param = *child_nodes(*trait_bound_binder(trait_bound)).begin();
  const Node* binder = make_for_binder(a, {make_lifetime_param(a, *lt2), &bound_binder_param});

  struct Case {
    const char* what;
    const Node* built;
    bool (*rule)(Parser&);
  };
  const Case cases[] = {
      {"a name as a type", make_name_type(a, t_name), parse_type},
      {"the item's type", item_type, parse_type},
      {"a qualified self", qualified_path_type(a, *item_type, *field(1).child(NodeKind::Path)), parse_type},
      {"an outlives predicate", make_type_predicate(a, nullptr, vec_of_t(), {static_lt}), parse_where_predicate},
      {"a predicate with a binder and a trait bound without its own",
       make_type_predicate(a, binder, *make_name_type(a, t_name),
                           {trait_bound_without_binders(a, trait_bound, trait_bound_path(trait_bound))}),
       parse_where_predicate},
      {"a trait bound of a path",
       make_type_predicate(a, nullptr, *item_type, {make_trait_bound(a, *plomeable), static_lt}),
       parse_where_predicate},
      {"a lifetime predicate", make_lifetime_predicate(a, *lt2, {static_lt, lt2}), parse_where_predicate},
      {"a type parameter with some of its bounds", type_param_with_bounds(a, t_param, {&bound(t_bounds, 0)}),
       parse_generic_param},
      {"a type parameter without bounds", type_param_with_bounds(a, t_param, {}), parse_generic_param},
  };
  for (const Case& c : cases) EXPECT_EQ(grammar_disagrees(a, *c.built, c.rule), "") << c.what;
}

TEST_F(SyntaxBuildTest, AGivenNodeEndsAloneAndTheInputKeepsItsSpacing) {
  Arena& a = arena();
  TokenBuilder out(a);
  out.append(field(0));
  EXPECT_EQ(spaced(out.tokens()), "Option < Vec < T >> ");
  const Node* predicate = make_type_predicate(a, nullptr, vec_of_t(), {make_lifetime(a, LifetimeText{"'static"})});
  EXPECT_EQ(spaced(tokens_of(a, *predicate)), "Vec < T > : 'static ");
  // The input's own node is shared, not changed.
  TokenBuilder again(a);
  again.append(field(0));
  EXPECT_EQ(spaced(again.tokens()), "Option < Vec < T >> ");
  // A trait bound keeps its parentheses and loses its binder.
  const Node& trait_bound = bound(*type_param_bounds(param(1)), 2);
  EXPECT_EQ(spaced(tokens_of(a, *trait_bound_without_binders(a, trait_bound, trait_bound_path(trait_bound)))),
            "( Tr < 'a , 'y > ) ");
}

}  // namespace
}  // namespace plome
