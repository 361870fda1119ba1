// The item grammar of the derive input: structs, enums and unions, their fields and variants,
// and visibilities.
#include "parse_support.h"

namespace plome {

namespace {

// `pub`, or `crate` alone, which was once a visibility (`crate::a` is a path).
bool starts_visibility(Cursor c) {
  const Token* t = c.peek();
  if (!t) return false;
  const Token* next = c.peek(1);
  return t->is(Keyword::Pub) || (t->is(Keyword::Crate) && !(next && next->is_punct(':')));
}

// A `$vis:vis` fragment: an invisible group that is empty or holds a visibility. (A `$t:ty`
// fragment in a tuple field is a type.)
bool at_visibility_group(const Parser& p) {
  if (!at_none_group(p)) return false;
  Cursor inside = Cursor::inside(*p.peek());
  return inside.eof() || starts_visibility(inside);
}

// The group after `pub` restricts it only when it holds `crate`, `self` or `super` alone, or
// `in` and a path: in `struct S(pub (u8, u16))` the group is the field's type.
bool at_restriction(const Parser& p) {
  if (!p.at_open(Delimiter::Paren)) return false;
  Cursor inside = Cursor::inside(*p.peek());
  const Token* word = inside.peek();
  if (!word || !word->is_ident()) return false;
  if (word->is(Keyword::In)) return true;
  bool alone = inside.peek(1) == nullptr;
  return alone && (word->is(Keyword::Crate) || word->is(Keyword::SelfValue) || word->is(Keyword::Super));
}

// The words of a visibility: pub  pub(crate)  pub(self)  pub(super)  pub(in a::b)  crate
// (none at all in an empty `$vis`)
bool parse_visibility_words(Parser& p) {
  if (p.eat_keyword(Keyword::Crate) || !p.eat_keyword(Keyword::Pub) || !at_restriction(p)) return true;
  p.enter_group();
  if (!p.eat_keyword(Keyword::In))
    p.bump();
  else if (!parse_path(p, PathStyle::Mod))
    return false;
  return p.leave_group();
}

// NamedField: #[attr] pub name: Type
bool parse_named_field(Parser& p) {
  p.start(NodeKind::NamedField);
  if (!parse_outer_attrs(p) || !parse_visibility_opt(p) || !expect_name(p)) return false;
  if (!p.expect_punct(':', "`:`") || !parse_type(p)) return false;
  p.finish();
  return true;
}

// TupleField: #[attr] pub Type
bool parse_tuple_field(Parser& p) {
  p.start(NodeKind::TupleField);
  if (!parse_outer_attrs(p) || !parse_visibility_opt(p) || !parse_type(p)) return false;
  p.finish();
  return true;
}

// NamedFields: { a: A, pub b: B }
bool parse_named_fields(Parser& p) {
  if (!p.at_open(Delimiter::Brace)) return p.error_expected("`{`");
  p.start(NodeKind::NamedFields);
  if (!parse_comma_group(p, parse_named_field)) return false;
  p.finish();
  return true;
}

// TupleFields: (A, pub B)
bool parse_tuple_fields(Parser& p) {
  p.start(NodeKind::TupleFields);
  if (!parse_comma_group(p, parse_tuple_field)) return false;
  p.finish();
  return true;
}

// Discriminant: = 1  = 1 << 4  = -1
bool parse_discriminant(Parser& p) {
  p.start(NodeKind::Discriminant);
  p.bump();
  if (!parse_expr(p)) return false;
  p.finish();
  return true;
}

// Variant: A  #[attr] B(u8)  C { x: u8 }  D = 4
bool parse_variant(Parser& p) {
  p.start(NodeKind::Variant);
  if (!parse_outer_attrs(p) || !parse_visibility_opt(p) || !expect_name(p)) return false;
  if (p.at_open(Delimiter::Brace)) {
    if (!parse_named_fields(p)) return false;
  } else if (p.at_open(Delimiter::Paren) && !parse_tuple_fields(p)) {
    return false;
  }
  if (p.at_punct('=') && !parse_discriminant(p)) return false;
  p.finish();
  return true;
}

// VariantList: { A, B(u8), C { x: u8 }, D = 4 }
bool parse_variant_list(Parser& p) {
  if (!p.at_open(Delimiter::Brace)) return p.error_expected("`{`");
  p.start(NodeKind::VariantList);
  if (!parse_comma_group(p, parse_variant)) return false;
  p.finish();
  return true;
}

// The name and generic parameters after the item's keyword: S  S<'a, T>
bool parse_item_head(Parser& p) {
  p.bump();
  if (!expect_name(p)) return false;
  return !p.at_punct('<') || parse_generic_params(p);
}

// The body of a struct, where the where clause stands before named fields but after tuple
// fields: { a: A }  where T: X { a: A }  (A, B);  (A) where T: X;  ;  where T: X;
bool parse_struct_body(Parser& p) {
  if (p.at_open(Delimiter::Paren)) {
    return parse_tuple_fields(p) && parse_where_clause_opt(p) && p.expect_punct(';', "`;`");
  }
  bool has_where = p.at_keyword(Keyword::Where);
  if (!parse_where_clause_opt(p)) return false;
  if (p.at_open(Delimiter::Brace)) return parse_named_fields(p);
  return p.expect_punct(';', has_where ? "`{` or `;`" : "`{`, `(` or `;`");
}

// StructItem: struct S<T> where T: X { a: T }  struct S(u8);  struct S;
// The attributes and the visibility are already in the tree at `at`.
bool parse_struct(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::StructItem);
  if (!parse_item_head(p) || !parse_struct_body(p)) return false;
  p.finish();
  return true;
}

// EnumItem: enum E<T> where T: X { A, B(T) }
bool parse_enum(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::EnumItem);
  if (!parse_item_head(p) || !parse_where_clause_opt(p) || !parse_variant_list(p)) return false;
  p.finish();
  return true;
}

// UnionItem: union U<T> where T: Copy { a: T, b: u8 }   (`union` is a keyword only here)
bool parse_union(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::UnionItem);
  if (!parse_item_head(p) || !parse_where_clause_opt(p) || !parse_named_fields(p)) return false;
  p.finish();
  return true;
}

}  // namespace

// Item: #[derive(X)] pub struct S { a: u8 }  enum E { A }  union U { a: u8 }
bool parse_item(Parser& p) {
  Checkpoint at = p.checkpoint();
  if (!parse_outer_attrs(p) || !parse_visibility_opt(p)) return false;
  switch (p.keyword_at()) {
    case Keyword::Struct: return parse_struct(p, at);
    case Keyword::Enum: return parse_enum(p, at);
    case Keyword::Union:
      if (p.at_ident(1)) return parse_union(p, at);
      break;
    default: break;
  }
  return p.error_expected("`struct`, `enum` or `union`");
}

// Visibility: pub  pub(crate)  pub(self)  pub(super)  pub(in a::b)  crate  ⟦$vis⟧ (maybe empty)
bool parse_visibility_opt(Parser& p) {
  bool grouped = at_visibility_group(p);
  if (!grouped && !starts_visibility(p.scope())) return true;
  p.start(NodeKind::Visibility);
  if (grouped) p.enter_group();
  if (!parse_visibility_words(p)) return false;
  if (grouped && !p.leave_group()) return false;
  p.finish();
  return true;
}

}  // namespace plome
