// The generics grammar: generic parameter lists, `for<...>` binders, where clauses and their
// predicates, and bounds.
#include "parse_support.h"

namespace plome {

namespace {


// `async` is a bound modifier only where a path follows: a 2015 trait may be named `async`.
bool at_bound_modifier(const Parser& p) {
  if (p.at_punct('?') || p.at_punct('!') || p.at_keyword(Keyword::Const)) return true;
  if (p.at_punct('~')) return p.at_keyword(Keyword::Const, 1);
  return p.at_keyword(Keyword::Async) && (at_path_segment(p, 1) || p.at_op("::", 1) || p.at_keyword(Keyword::For, 1));
}

// Lifetimes after a `:`: 'b + 'c +
bool parse_lifetime_bounds(Parser& p) {
  while (p.at_lifetime()) {
    if (!p.parse_lifetime()) return false;
    if (!p.eat_punct('+')) break;
  }
  return true;
}

// LifetimeParam: 'a  'a: 'b + 'c   (attributes already in the tree at `at`)
bool parse_lifetime_param(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::LifetimeParam);
  if (!p.parse_lifetime()) return false;
  if (p.eat_punct(':') && !parse_lifetime_bounds(p)) return false;
  p.finish();
  return true;
}

// TypeParam: T  T: Clone + 'a  T = u8  T: ?Sized = str   (attributes already in the tree at `at`)
bool parse_type_param(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::TypeParam);
  p.bump();
  if (p.eat_punct(':') && !parse_type_bounds(p)) return false;
  if (p.eat_punct('=') && !parse_type(p)) return false;
  p.finish();
  return true;
}

// ConstParam: const N: usize  const N: usize = 3  const B: bool = { true }  const M: i8 = -1
bool parse_const_param(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::ConstParam);
  p.bump();
  if (!expect_name(p) || !p.expect_punct(':', "`:`") || !parse_type(p)) return false;
  if (p.eat_punct('=') && !parse_const_arg(p)) return false;
  p.finish();
  return true;
}

// LifetimePredicate: 'a: 'b + 'c
bool parse_lifetime_predicate(Parser& p) {
  p.start(NodeKind::LifetimePredicate);
  if (!p.parse_lifetime() || !p.expect_punct(':', "`:`") || !parse_lifetime_bounds(p)) return false;
  p.finish();
  return true;
}

bool at_where_predicate_start(const Parser& p) {
  return p.at_lifetime() || p.at_keyword(Keyword::For) || at_type_start(p);
}

// One modifier of a trait bound: ?  !  const  ~const  async
void bump_bound_modifier(Parser& p) { p.bump_n(p.at_punct('~') ? 2 : 1); }

// TraitBound: Tr  ?Sized  (Tr)  (?Sized)  for<'a> Fn(&'a u8)  ~const Tr  ⟦$tr⟧
bool parse_trait_bound(Parser& p) {
  p.start(NodeKind::TraitBound);
  bool grouped = p.at_open(Delimiter::Paren) || at_none_group(p);
  if (grouped) p.enter_group();
  if (!parse_trait_bound_body(p)) return false;
  if (grouped && !p.leave_group()) return false;
  p.finish();
  return true;
}

// One name a PreciseCapture lists: 'a  T  Self
bool parse_captured(Parser& p) {
  if (p.at_lifetime()) return p.parse_lifetime();
  return p.expect_ident("lifetime or identifier");
}

// PreciseCapture: use<'a, T>
bool parse_precise_capture(Parser& p) {
  p.start(NodeKind::PreciseCapture);
  p.bump_n(2);
  if (!parse_angle_list(p, parse_captured)) return false;
  p.finish();
  return true;
}

}  // namespace

// GenericParams: <'a, 'b: 'a, T: Clone = u8, const N: usize = 3>
bool parse_generic_params(Parser& p) {
  p.start(NodeKind::GenericParams);
  if (!p.expect_punct('<', "`<`") || !parse_angle_list(p, parse_generic_param)) return false;
  p.finish();
  return true;
}

// GenericParam: 'a: 'b  T: Tr = D  const N: usize = 3, each with attributes: #[cfg(x)] T
bool parse_generic_param(Parser& p) {
  Checkpoint at = p.checkpoint();
  if (!parse_outer_attrs(p)) return false;
  if (p.at_lifetime()) return parse_lifetime_param(p, at);
  if (p.at_keyword(Keyword::Const)) return parse_const_param(p, at);
  if (at_name(p)) return parse_type_param(p, at);
  return p.error_expected("generic parameter");
}

// ForBinder: for<'a, 'b>
bool parse_for_binder(Parser& p) {
  p.start(NodeKind::ForBinder);
  p.bump();
  if (!p.expect_punct('<', "`<`") || !parse_angle_list(p, parse_generic_param)) return false;
  p.finish();
  return true;
}

// WhereClause: where T: Clone, 'a: 'b, for<'x> F: Fn(&'x u8),   (possibly no predicates)
bool parse_where_clause_opt(Parser& p) {
  if (!p.at_keyword(Keyword::Where)) return true;
  p.start(NodeKind::WhereClause);
  p.bump();
  while (at_where_predicate_start(p)) {
    if (!parse_where_predicate(p)) return false;
    if (!p.eat_punct(',')) break;
  }
  p.finish();
  return true;
}

// WherePredicate: 'a: 'b + 'c  T: Clone + 'a  for<'x> F: Fn(&'x u8)  Vec<T>: Debug  T: 'static
bool parse_where_predicate(Parser& p) {
  if (p.at_lifetime()) return parse_lifetime_predicate(p);
  p.start(NodeKind::TypePredicate);
  if (p.at_keyword(Keyword::For) && !parse_for_binder(p)) return false;
  if (!parse_type(p) || !p.expect_punct(':', "`:`") || !parse_type_bounds(p)) return false;
  p.finish();
  return true;
}

// TypeBounds: Clone + 'a + ?Sized   (possibly none, as in `T:`)
bool parse_type_bounds(Parser& p) {
  return p.nested("bounds", [&] {
    p.start(NodeKind::TypeBounds);
    if (!parse_bound_list(p)) return false;
    p.finish();
    return true;
  });
}

bool parse_bound_list(Parser& p) {
  while (at_bound_start(p)) {
    if (!parse_bound(p)) return false;
    if (!p.eat_punct('+')) break;
  }
  return true;
}

// Bound: 'a  use<'a, T>  Tr
bool parse_bound(Parser& p) {
  if (p.at_lifetime()) return p.parse_lifetime();
  if (p.at_keyword(Keyword::Use) && p.at_punct('<', 1)) return parse_precise_capture(p);
  return parse_trait_bound(p);
}

// for<'a> ?Tr  ~const Tr  async Fn()  (a binder before the modifiers, or after them as older
// compilers wrote it)
bool parse_trait_bound_body(Parser& p) {
  if (p.at_keyword(Keyword::For) && !parse_for_binder(p)) return false;
  while (at_bound_modifier(p)) bump_bound_modifier(p);
  if (p.at_keyword(Keyword::For) && !parse_for_binder(p)) return false;
  if (!at_path_segment(p) && !p.at_op("::")) return p.error_expected("path");
  return parse_path(p, PathStyle::Type);
}

}  // namespace plome
