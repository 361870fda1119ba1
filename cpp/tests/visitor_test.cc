// The field type checker, and the generic walk and fold it and the lifetime folder are built on.
#include "visitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derive_input_fixture.h"
#include "fold.h"
#include "lifetimes.h"
#include "parser.h"
#include "syntax_dump.h"
#include "syntax_verify.h"
#include "syntax_view.h"
#include "token_buffer_builder.h"

namespace plome {
namespace {

using testing::parse_field_type;
using testing::parse_input;
using testing::ParsedInput;

struct Case {
  const char* syntax;
  const char* expected;
};

// "LT 0": uses_lt, uses_type_params and the depth, "-" when neither flag is set.
std::string check_text(const char* type) {
  std::unique_ptr<ParsedInput> input = parse_field_type(type);
  const Node* ty = testing::first_field_type(*input);
  if (!ty) return input->error;
  TypeParamSet type_params(input->arena, {"T", "U"});
  CheckResult r = check_type_for_parameters("a", type_params, *ty);
  std::string flags = std::string(r.uses_lt ? "L" : "") + (r.uses_type_params ? "T" : "");
  return (flags.empty() ? "-" : flags) + " " + std::to_string(r.bound_lt_depth);
}

void expect_type_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(check_text(c.syntax), c.expected) << "type: " << c.syntax;
}

// With the item's lifetime `'a` and the type parameters `T` and `U`.
TEST(VisitorTest, LifetimeUses) {
  expect_type_cases({
      {"&'a T", "LT 0"},
      {"&'static str", "- 0"},
      {"&'_ str", "- 0"},
      {"&str", "- 0"},
      {"Cow<'a, str>", "L 0"},
      {"&'r#a ()", "L 0"},
      {"&'b ()", "- 0"},
      {"Box<dyn Tr + 'a>", "L 0"},
      {"impl Tr + use<'a>", "L 0"},
      {"for<'a> fn(&'a str)", "L 0"},
      {"fn(&str) -> usize", "- 0"},
      {"[u8; { 'a: loop { break 'a 1; } }]", "L 0"},
      {"[u8; { 'x: while true { continue 'a; } 0 }]", "L 0"},
      {"Foo<{ let r: &'a u8 = &0; 1 }>", "L 0"},
      {"[u8; f::<'a>(x as &'a u8)]", "L 0"},
      {"[u8; { let f = |x: &'a u8| -> &'a u8 { x }; 0 }]", "L 0"},
      {"[u8; { fn f<'a>(x: &'a u8) {} #[a('a)] m!('a) }]", "- 0"},
      {"m!(T, 'a)", "- 0"},
  });
}

TEST(VisitorTest, TypeParameterUsesAreBareNames) {
  expect_type_cases({
      {"Vec<T>", "T 0"},
      {"U", "T 0"},
      {"r#T", "T 0"},
      {"V", "- 0"},
      {"[T; 4]", "T 0"},
      {"(u8, U)", "T 0"},
      {"*const T", "T 0"},
      {"fn(T) -> u8", "T 0"},
      {"fn() -> T", "T 0"},
      {"Box<dyn Fn(T)>", "T 0"},
      {"dyn Tr<Item = T>", "T 0"},
      {"impl Tr<Assoc: Into<T>>", "T 0"},
      {"Option<T>", "T 0"},
      {"<T as Iterator>::Item", "T 0"},
      {"<T>::Item", "T 0"},
      {"T::Item", "- 0"},
      {"::T", "- 0"},
      {"self::T", "- 0"},
      {"T<u8>", "- 0"},
      {"T()", "- 0"},
      {"impl Tr + use<T>", "- 0"},
      {"[u8; T]", "- 0"},
      {"[u8; { let x: T = 0; 1 }]", "T 0"},
      {"[u8; size_of::<T>()]", "T 0"},
      {"[u8; x.f::<U>()]", "T 0"},
      {"[u8; x as T]", "T 0"},
      {"[u8; <T as Tr>::N]", "T 0"},
      {"[u8; { let f = |x: T| 0; 1 }]", "T 0"},
      {"[u8; { let f = || -> T { x }; 1 }]", "T 0"},
      {"[u8; (a < T, U > b)]", "- 0"},
      {"[u8; { fn f(x: T) {} struct S(U); 0 }]", "- 0"},
      {"[u8; m!(T) + T::N]", "- 0"},
      {"m!(T)", "- 0"},
      {"Vec<m!(T)>", "- 0"},
  });
}

TEST(VisitorTest, BinderDepthInTypes) {
  expect_type_cases({
      {"for<'plome> fn(&'plome str)", "- 1"},
      {"for<'_plome> fn(&'_plome str)", "- 2"},
      {"Box<dyn for<'__plome> Fn(&'__plome str)>", "- 3"},
      {"for<'b> fn(&'b str)", "- 0"},
      {"for<'plome> fn(for<'_plome> fn(&'_plome str))", "- 2"},
      {"for<'_plome> fn(for<'plome> fn(&'plome str))", "- 2"},
      {"for<'___plome> fn()", "- 4"},
      {"for<'r#_plome> fn()", "- 2"},
      {"for<'x_plome, 'plome_, 'plomeplome, 'Plome, 'a> fn()", "L 0"},
      {"for<'b, '_plome> fn()", "- 2"},
      {"&'plome str", "- 0"},
      {"impl for<'plome> Tr<'plome>", "- 1"},
      {"dyn Tr<Assoc: for<'_plome> Fn(&'_plome u8)>", "- 2"},
      {"[u8; { let f = for<'__plome> |x: &'__plome u8| *x; 0 }]", "- 3"},
      {"m!(for<'plome> fn(&'plome str))", "- 0"},
  });
}

std::string param_depth(const char* param) {
  std::unique_ptr<ParsedInput> input = parse_input("struct S<" + std::string(param) + ">;");
  if (!input->item) return input->error;
  for (const Node& p : child_nodes(*item_generics(*input->item)))
    return std::to_string(check_parameter_for_bound_lts(p));
  return "no parameter";
}

TEST(VisitorTest, BinderDepthOfGenericParameters) {
  const Case cases[] = {
      {"T: for<'_plome> Fn(&'_plome str)", "2"},
      {"T: Tr<'a> + for<'plome> Fn(&'plome u8)", "1"},
      {"T: Tr<for<'plome> fn(&'plome u8)>", "1"},
      {"T = for<'plome> fn(&'plome u8)", "1"},
      {"T: ?Sized", "0"},
      {"'plome", "0"},
      {"'a: 'plome", "0"},
      {"const N: usize = { let f = for<'_plome> |x: &'_plome u8| 0; 0 }", "2"},
      {"#[m(for<'plome> fn(&'plome u8))] T", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(param_depth(c.syntax), c.expected) << "parameter: " << c.syntax;
}

std::string where_depth(const char* predicates) {
  std::unique_ptr<ParsedInput> input = parse_input("struct S where " + std::string(predicates) + ";");
  if (!input->item) return input->error;
  return std::to_string(check_where_clause_for_bound_lts(*item_where_clause(*input->item)));
}

TEST(VisitorTest, BinderDepthOfWhereClauses) {
  const Case cases[] = {
      {"for<'plome> T: Tr<'plome>", "1"},
      {"T: for<'_plome> Fn(&'_plome u8)", "2"},
      {"for<'x> &'x T: Tr", "0"},
      {"T: Tr<Assoc: for<'plome> Fn(&'plome u8)>", "1"},
      {"T: Copy, for<'plome> U: Tr, for<'__plome> V: Tr", "3"},
      {"'a: 'b", "0"},
      {"", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(where_depth(c.syntax), c.expected) << "where " << c.syntax;
}

// ---- Coverage of the generic traversals ----

// Items that together hold every kind of node. The invisible groups of `$t:ty`, `$e:expr` and
// `$p:pat` cannot be written in source text: `__open` and `__close` stand for their delimiters.
const char* const kEveryKind[] = {
    R"(#[a] pub(crate) struct S<'a: 'b + 'c, T: ?Sized + (for<'x> Tr<'x>) + 'a, const N: usize = 3>
       where 'a: 'b, for<'y> T: Fn(&'y u8) -> u8, T: Tr<'a, u8, 1, { 2 }, A = u8, B: Copy> {
         pub(in a::b) f1: <T as Tr>::A,
         f2: &'a mut *const [u8],
         f3: (u8, (u16), !, _, __open u8 __close),
         f4: unsafe extern "C" fn(#[x] a: u8, _: u16, ...) -> u8,
         f5: dyn Tr + Send + 'a,
         f6: impl Tr + use<'a, T>,
         f7: m!(anything),
         f8: Box<dyn Fn(u8) -> u8>,
         f9: [u8; {
           let x: u8 = 1;
           let (a, ref mut b @ 1..=2, _, ..) = (1, 2);
           let Foo { a, b: [c, ..], .. } = x else { return; };
           let Bar(&mut d) | (e) | <X as Y>::Z | __open f __close = x;
           match x { const { 1 } => {}, Foo::B if true => (), -1 => {} _ => {} };
           fn item() {}
           ;
           'l: loop { break 'l 1; continue 'l; }
           while let Some(y) = x {}
           for i in 0..10 {}
           if a && b {} else if c {} else {}
           let c = for<'p> move |q: u8| -> u8 { q };
           let s = S { a: 1, b, ..x };
           x.f.0;
           x.m::<u8>(1)?.await;
           f(1)[0];
           -x as u8;
           &mut x;
           [1, 2];
           [0; 3];
           (x);
           _ = __open 1 __close;
           #[a] x;
           unsafe { 0 }
         }],
       })",
    R"(enum E { A(u8), B { x: u8 }, C = 1 })",
    R"(union U { a: u8 })",
};

// Rebuilds the lexed tokens with `__open` and `__close` turned into an invisible group.
TokenBuffer with_invisible_groups(const TokenBuffer& lexed) {
  TokenBufferBuilder out;
  for (const Token& t : lexed.tokens()) {
    if (t.is_ident("__open"))
      out.open_group(Delimiter::None, t.span);
    else if (t.is_ident("__close") || t.is_close())
      out.close_group();
    else if (t.is_open())
      out.open_group(t.delim, t.span);
    else
      out.push(t);
  }
  return out.finish();
}

struct Fixture {
  Arena arena;
  lexer::LexResult lexed;
  TokenBuffer tokens;
  const Node* item = nullptr;
  std::string error;
};

std::unique_ptr<Fixture> parse_fixture(const char* source) {
  auto f = std::make_unique<Fixture>();
  f->lexed = lexer::lex(source);
  if (!f->lexed.ok()) {
    f->error = f->lexed.error->to_string();
    return f;
  }
  f->tokens = with_invisible_groups(f->lexed.tokens);
  Failure failure(f->arena);
  f->item = parse_derive_input(f->arena, Cursor::over(f->tokens), failure);
  if (!f->item) {
    f->error = std::string(failure.rejection().messages[0].text);
    return f;
  }
  f->error = verify(*f->item);
  if (!f->error.empty()) f->item = nullptr;
  return f;
}

// Records the kind of every node the walk enters and of every node each hook is given, the
// hooks going on through the walker's own defaults.
class KindRecorder : public Walker {
 public:
  std::vector<bool> seen = std::vector<bool>(kNodeKindCount, false);
  std::vector<bool> hooked = std::vector<bool>(kNodeKindCount, false);
  std::vector<std::string> mismatches;

  void walk(const Node& node) override {
    seen[static_cast<size_t>(node.kind)] = true;
    Walker::walk(node);
  }
  void visit_lifetime(const Node& node) override {
    record_hook(NodeKind::Lifetime, node);
    Walker::visit_lifetime(node);
  }
  void visit_path_type(const Node& node) override {
    record_hook(NodeKind::PathType, node);
    Walker::visit_path_type(node);
  }
  void visit_for_binder(const Node& node) override {
    record_hook(NodeKind::ForBinder, node);
    Walker::visit_for_binder(node);
  }

 private:
  void record_hook(NodeKind hook, const Node& node) {
    hooked[static_cast<size_t>(hook)] = true;
    if (node.kind != hook) mismatches.push_back(std::string(kind_name(hook)) + " got " + kind_name(node.kind));
  }
};

class FoldRecorder : public Folder {
 public:
  explicit FoldRecorder(Arena& arena) : Folder(arena) {}
  std::vector<bool> seen = std::vector<bool>(kNodeKindCount, false);
  bool lifetime_hooked = false;
  std::vector<std::string> mismatches;

  const Node* fold(const Node& node) override {
    seen[static_cast<size_t>(node.kind)] = true;
    return Folder::fold(node);
  }
  const Node* fold_lifetime(const Node& node) override {
    lifetime_hooked = true;
    if (!node.is(NodeKind::Lifetime)) mismatches.push_back(std::string("Lifetime got ") + kind_name(node.kind));
    return Folder::fold_lifetime(node);
  }
};

std::string missing_kinds(const std::vector<bool>& seen) {
  std::string missing;
  for (size_t k = 0; k < kNodeKindCount; ++k)
    if (!seen[k]) missing += std::string(missing.empty() ? "" : " ") + kind_name(static_cast<NodeKind>(k));
  return missing;
}

TEST(TraversalTest, WalkReachesEveryKindAndHandsTheHooksTheirOwn) {
  KindRecorder recorder;
  for (const char* source : kEveryKind) {
    std::unique_ptr<Fixture> f = parse_fixture(source);
    ASSERT_TRUE(f->item) << f->error << "\n" << source;
    recorder.walk(*f->item);
  }
  EXPECT_EQ(missing_kinds(recorder.seen), "");
  for (NodeKind hook : {NodeKind::Lifetime, NodeKind::PathType, NodeKind::ForBinder})
    EXPECT_TRUE(recorder.hooked[static_cast<size_t>(hook)]) << kind_name(hook);
  EXPECT_TRUE(recorder.mismatches.empty()) << recorder.mismatches.front();
}

// Folding without a change hands back the very same tree, having still been through every node.
TEST(TraversalTest, FoldReachesEveryKindAndSharesAnUnchangedTree) {
  std::vector<bool> seen(kNodeKindCount, false);
  bool lifetime_hooked = false;
  for (const char* source : kEveryKind) {
    std::unique_ptr<Fixture> f = parse_fixture(source);
    ASSERT_TRUE(f->item) << f->error << "\n" << source;
    FoldRecorder folder(f->arena);
    EXPECT_EQ(folder.fold(*f->item), f->item);
    EXPECT_TRUE(folder.mismatches.empty()) << folder.mismatches.front();
    for (size_t k = 0; k < kNodeKindCount; ++k) seen[k] = seen[k] || folder.seen[k];
    lifetime_hooked = lifetime_hooked || folder.lifetime_hooked;
  }
  EXPECT_EQ(missing_kinds(seen), "");
  EXPECT_TRUE(lifetime_hooked);
}

// Nothing inside a token range is a node: a macro's body is never walked.
TEST(TraversalTest, TokenRangesAreNotEntered) {
  std::unique_ptr<ParsedInput> input = parse_field_type("m!(Vec<&'a T>)");
  const Node* ty = testing::first_field_type(*input);
  ASSERT_TRUE(ty) << input->error;
  KindRecorder recorder;
  recorder.walk(*ty);
  EXPECT_FALSE(recorder.seen[static_cast<size_t>(NodeKind::PathType)]);
  EXPECT_FALSE(recorder.seen[static_cast<size_t>(NodeKind::Lifetime)]);
  EXPECT_TRUE(recorder.seen[static_cast<size_t>(NodeKind::TokenTrees)]);
}

// The compiler hands over types a thousand levels deep; both traversals walk them whole.
TEST(TraversalTest, DeepTypes) {
  std::string type;
  for (int i = 0; i < 1000; ++i) type += "&'a ";
  std::unique_ptr<ParsedInput> input = parse_field_type(type + "T");
  const Node* ty = testing::first_field_type(*input);
  ASSERT_TRUE(ty) << input->error;
  CheckResult r = check_type_for_parameters("a", TypeParamSet(input->arena, {"T"}), *ty);
  EXPECT_TRUE(r.uses_lt && r.uses_type_params);
  const Node* replaced = replace_lifetime(input->arena, "a", *ty, static_lt());
  std::string rendered = testing::render(input->arena, *replaced);
  EXPECT_EQ(rendered.find("'a"), std::string::npos);
  EXPECT_EQ(rendered.size(), std::string("& 'static ").size() * 1000 + 1);
}

}  // namespace
}  // namespace plome
