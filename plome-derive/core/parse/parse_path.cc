// The path grammar: paths and their segments, qualified selves, generic arguments (lifetimes,
// types, const arguments, associated type equalities and bounds) and `Fn(A) -> B` sugar.
#include "parse_support.h"

namespace plome {

namespace {


bool at_single_colon(const Parser& p, size_t n = 0) { return p.at_punct(':', n) && !p.at_op("::", n); }

// A segment name: in attribute and visibility paths any word (`#[unsafe(no_mangle)]`), else a
// name or a path keyword.
bool at_segment_word(const Parser& p, PathStyle style) {
  return style == PathStyle::Mod ? p.at_ident() : at_path_segment(p);
}

// ParenArgs: (A, B) -> C   (`Fn(A, B) -> C`)
bool parse_paren_args(Parser& p) {
  p.start(NodeKind::ParenArgs);
  if (!parse_comma_group(p, parse_type)) return false;
  if (p.at_op("->") && !parse_return_type(p)) return false;
  p.finish();
  return true;
}

// The arguments of a segment, if any: <T>  ::<T>  (A) -> B  ::(A)
// Types take `<` and `(` with or without `::`; expressions only `::<`; module paths none.
bool parse_segment_args_opt(Parser& p, PathStyle style) {
  size_t n = p.at_op("::") ? 2 : 0;
  bool angle = p.at_punct('<', n);
  bool paren = p.at_open(Delimiter::Paren, n);
  bool takes = style == PathStyle::Type ? angle || paren : style == PathStyle::Expr && n > 0 && angle;
  if (!takes) return true;
  p.bump_n(n);
  return angle ? parse_generic_args(p) : parse_paren_args(p);
}

// PathSegment: a  Vec<T>  Vec::<T>  Fn(A) -> B  self  $crate
bool parse_path_segment(Parser& p, PathStyle style) {
  if (!at_segment_word(p, style)) return p.error_expected("identifier");
  p.start(NodeKind::PathSegment);
  p.bump();
  if (!parse_segment_args_opt(p, style)) return false;
  p.finish();
  return true;
}

// The value of `Item = value`: a const argument or a type.
bool parse_assoc_value(Parser& p) { return at_const_arg_start(p) ? parse_const_arg(p) : parse_type(p); }

// AssocType: Item = u8  N = 3  Item<'a> = &'a u8     AssocBound: Item: Clone  Item<'a>: Clone
// The name and its arguments are already in the tree at `at`.
bool finish_assoc_item(Parser& p, Checkpoint at) {
  bool equality = p.at_punct('=');
  p.start_at(at, equality ? NodeKind::AssocType : NodeKind::AssocBound);
  p.bump();
  if (!(equality ? parse_assoc_value(p) : parse_type_bounds(p))) return false;
  p.finish();
  return true;
}

// `Item<'a> = T` and `Item<'a>: Bound` tell themselves from the type `Vec<T>` only after the
// `>`; a type then gets its path built around the segment it began with.
bool parse_name_with_args(Parser& p) {
  return p.nested("type", [&] {
    Checkpoint at = p.checkpoint();
    p.bump();
    if (!parse_generic_args(p)) return false;
    if (p.at_punct('=') || at_single_colon(p)) return finish_assoc_item(p, at);
    p.start_at(at, NodeKind::Path);
    p.start_at(at, NodeKind::PathSegment);
    p.finish();
    if (!parse_path_tail(p, PathStyle::Type)) return false;
    p.finish();
    return finish_path_type(p, at, Plus::Allowed);
  });
}

// GenericArg: 'a  T  3  -1  { N }  true  Item = T  Item<'a> = T  N = 3  Item: Bound
bool parse_generic_arg(Parser& p) {
  // `'a + Tr` is a bare trait object, not a lifetime argument.
  size_t lt = p.lifetime_width();
  if (lt > 0 && !p.at_punct('+', lt)) return p.parse_lifetime();
  if (at_const_arg_start(p)) return parse_const_arg(p);
  if (at_name(p) && (p.at_punct('=', 1) || at_single_colon(p, 1))) {
    Checkpoint at = p.checkpoint();
    p.bump();
    return finish_assoc_item(p, at);
  }
  if (at_name(p) && p.at_punct('<', 1)) return parse_name_with_args(p);
  return parse_type(p);
}

// QSelf: <T>  <T as Tr>  <Vec<T> as IntoIterator>
bool parse_qself(Parser& p) {
  p.start(NodeKind::QSelf);
  p.bump();
  if (!parse_type(p)) return false;
  if (p.eat_keyword(Keyword::As)) {
    if (!parse_path(p, PathStyle::Type) || !p.expect_punct('>', "`>`")) return false;
  } else if (!p.expect_punct('>', "`as` or `>`")) {
    return false;
  }
  p.finish();
  return true;
}

}  // namespace

// Path: a  ::a::b  a::b<T>  Fn(A) -> B  a::<T> (in expressions)  crate::a  $crate::a
bool parse_path(Parser& p, PathStyle style) {
  p.start(NodeKind::Path);
  p.eat_op("::");
  if (!parse_path_segment(p, style) || !parse_path_tail(p, style)) return false;
  p.finish();
  return true;
}

bool parse_path_tail(Parser& p, PathStyle style) {
  while (p.eat_op("::"))
    if (!parse_path_segment(p, style)) return false;
  return true;
}

// QSelf? Path: <T as Tr>::A  <T>::A  a::B
bool parse_qself_path(Parser& p, PathStyle style) {
  if (p.at_punct('<')) {
    if (!parse_qself(p)) return false;
    if (!p.at_op("::")) return p.error_expected("`::`");
  }
  return parse_path(p, style);
}

// GenericArgs: <'a, T, 3, Item = U>
bool parse_generic_args(Parser& p) {
  p.start(NodeKind::GenericArgs);
  if (!p.expect_punct('<', "`<`") || !parse_angle_list(p, parse_generic_arg)) return false;
  p.finish();
  return true;
}

}  // namespace plome
