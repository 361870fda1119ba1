// The structure walker: variants, bindings and the patterns that bind them.
#include "str_ostream.h"
#include "structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derive_input_fixture.h"
#include "pattern.h"
#include "render_text.h"
#include "syntax_view.h"

namespace plome {
namespace {

using testing::parse_input;
using testing::ParsedInput;
using testing::span_of;

struct Walked {
  std::unique_ptr<ParsedInput> input;
  StructureView view;
};

Walked walk_item(const char* source) {
  std::unique_ptr<ParsedInput> input = parse_input(source);
  Arena& arena = input->arena;
  Walked w{std::move(input), StructureView(arena)};
  EXPECT_TRUE(w.input->item) << w.input->error;
  if (!w.input->item) return w;
  Failure failure(arena);
  EXPECT_TRUE(build_structure(w.input->arena, *w.input->item, &w.view, failure)) << failure.panic_message();
  return w;
}

// The pattern of every variant, one per line.
std::string patterns(Walked& w) {
  std::string out;
  for (const VariantView& v : w.view.variants) {
    TokenBuilder b(w.input->arena);
    append_pattern(v, b);
    out += (out.empty() ? "" : "\n") + render_tokens(b.tokens());
  }
  return out;
}

TEST(StructureTest, PatternsOfEveryShape) {
  struct Case {
    const char* source;
    const char* patterns;
  };
  const Case cases[] = {
      {"struct S(A, B);", "S ( ref __binding_0 , ref __binding_1 , )"},
      {"struct S;", "S"},
      {"struct S { x: u8, y: u16 }", "S { x : ref __binding_0 , y : ref __binding_1 , }"},
      {"struct S<T> where T: Copy { r#type: T }", "S { r#type : ref __binding_0 , }"},
      {"struct S {}", "S { }"},
      {"struct S();", "S ( )"},
      {"pub struct r#S(#[a] pub u8);", "r#S ( ref __binding_0 , )"},
      {"enum E { A(X), B { y: Y, z: Z }, C, D {}, F() }",
       "E :: A ( ref __binding_0 , )\n"
       "E :: B { y : ref __binding_0 , z : ref __binding_1 , }\n"
       "E :: C\n"
       "E :: D { }\n"
       "E :: F ( )"},
      {"enum E { A = 1, B(u8) = 2 }", "E :: A\nE :: B ( ref __binding_0 , )"},
      {"enum E {}", ""},
  };
  for (const Case& c : cases) {
    Walked w = walk_item(c.source);
    EXPECT_EQ(patterns(w), c.patterns) << "item: " << c.source;
  }
}

TEST(StructureTest, BindingStyles) {
  struct Case {
    BindingStyle style;
    const char* pattern;
  };
  const Case cases[] = {
      {BindingStyle::ByValue, "S ( __binding_0 , __binding_1 , )"},
      {BindingStyle::Mut, "S ( mut __binding_0 , mut __binding_1 , )"},
      {BindingStyle::Ref, "S ( ref __binding_0 , ref __binding_1 , )"},
      {BindingStyle::RefMut, "S ( ref mut __binding_0 , ref mut __binding_1 , )"},
  };
  for (const Case& c : cases) {
    Walked w = walk_item("struct S(u8, u16);");
    bind_all(w.view, c.style);
    EXPECT_EQ(patterns(w), c.pattern);
  }
}

TEST(StructureTest, UnionIsRefused) {
  std::unique_ptr<ParsedInput> input = parse_input("union U<'a, 'b> { a: &'a u8, b: &'b u8 }");
  ASSERT_TRUE(input->item) << input->error;
  StructureView view(input->arena);
  Failure failure(input->arena);
  EXPECT_FALSE(build_structure(input->arena, *input->item, &view, failure));
  EXPECT_EQ(failure.panic_message(),
            "the structure walker could not build its view of the item: "
            "Error(\"unexpected unsupported untagged union\")");
}

TEST(StructureTest, VariantsNameTheirItemAndFields) {
  Walked w = walk_item("enum E { A(X, Vec<Y>), B { y: &'a Y } }");
  ASSERT_EQ(w.view.variants.size(), 2u);
  const VariantView& a = w.view.variants[0];
  const VariantView& b = w.view.variants[1];
  EXPECT_EQ(a.prefix->text, "E");
  EXPECT_EQ(a.name->text, "A");
  EXPECT_EQ(a.shape, FieldsShape::Unnamed);
  EXPECT_EQ(b.shape, FieldsShape::Named);
  ASSERT_EQ(a.bindings.size(), 2u);
  ASSERT_EQ(b.bindings.size(), 1u);
  EXPECT_EQ(a.bindings[1].name, "__binding_1");
  EXPECT_EQ(b.bindings[0].name, "__binding_0");
  Arena& arena = w.input->arena;
  EXPECT_EQ(testing::render(arena, field_type(*a.bindings[1].field)), "Vec < Y >");
  EXPECT_EQ(testing::render(arena, field_type(*b.bindings[0].field)), "& 'a Y");

  Walked s = walk_item("struct S(u8);");
  EXPECT_EQ(s.view.variants[0].prefix, nullptr);
  EXPECT_EQ(s.view.variants[0].name->text, "S");
  EXPECT_EQ(s.view.variants[0].shape, FieldsShape::Unnamed);
}

// A binding resolves at the call site but is reported at its field, attributes included.
TEST(StructureTest, BindingSpansPointAtTheirFields) {
  Walked w = walk_item("struct S(#[a] pub u8, u16);");
  const Vec<Binding>& bindings = w.view.variants[0].bindings;
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[0].span, call_site_located_at(span_of(*w.input, "#")));
  EXPECT_EQ(bindings[1].span, call_site_located_at(span_of(*w.input, "u16")));
}

TEST(StructureTest, PatternSpans) {
  Walked w = walk_item("enum E { V { f: u8 } }");
  bind_all(w.view, BindingStyle::ByValue);
  TokenBuilder b(w.input->arena);
  append_pattern(w.view.variants[0], b);
  const Vec<Token>& t = b.tokens();
  // E : : V { f : __binding_0 , }
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[0].span, span_of(*w.input, "E"));
  EXPECT_EQ(t[0].source, t[0].span);
  EXPECT_EQ(t[3].span, span_of(*w.input, "V"));
  EXPECT_EQ(t[5].span, span_of(*w.input, "f"));
  EXPECT_EQ(t[7].span, w.view.variants[0].bindings[0].span);
  EXPECT_EQ(t[7].source, kNoSource);
  for (size_t i : {1, 2, 4, 6, 8, 9}) EXPECT_EQ(t[i].span, kCallSite) << "token " << i;
  EXPECT_TRUE(t[1].joint());
  EXPECT_FALSE(t[2].joint());
}

}  // namespace
}  // namespace plome
