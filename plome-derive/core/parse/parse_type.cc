// The type grammar: paths (qualified ones too), references, raw pointers, slices, arrays,
// tuples, function pointers, trait objects with and without `dyn`, `impl` types, the never and
// inferred types, invisible groups and macro calls. Every type counts one level of nesting.
#include "parse_support.h"

namespace plome {

namespace {


bool parse_type_with(Parser& p, Plus plus);

// The words a function pointer type can begin with, after its binder.
constexpr TokenSet kFnPtrFirst = TokenSet().words({Keyword::Fn, Keyword::Unsafe, Keyword::Extern});

// The first token of a type whatever follows it (at_type_start), path segments aside.
constexpr TokenSet kTypeFirst = TokenSet()
                                    .words({Keyword::Underscore, Keyword::Impl, Keyword::For, Keyword::Fn,
                                            Keyword::Unsafe, Keyword::Extern})
                                    .puncts("&*!<?")
                                    .groups({Delimiter::Paren, Delimiter::Bracket, Delimiter::None});

bool at_fn_ptr_start(const Parser& p) { return kFnPtrFirst.contains(p.peek()); }

// `dyn` is a keyword from edition 2018 on; in 2015 it is one only where a bound follows, so a
// type named `dyn` (`dyn`, `dyn<T>`) stays a path. `dyn!()` is a macro call.
bool at_dyn_object(const Parser& p) {
  return p.at_keyword(Keyword::Dyn) && at_bound_start(p, 1) && !p.at_punct('!', 1);
}

bool parse_bounds_for(Parser& p, Plus plus) {
  return plus == Plus::Allowed ? parse_bound_list(p) : parse_bound(p);
}

// A single-token type. NeverType: `!`   InferType: `_`
bool parse_token_type(Parser& p, NodeKind kind) {
  p.start(kind);
  p.bump();
  p.finish();
  return true;
}

// RefType: &T  &'a T  &mut T  &'a mut T   (`&&T` is a reference to a reference)
bool parse_ref_type(Parser& p) {
  p.start(NodeKind::RefType);
  p.bump();
  if (p.at_lifetime() && !p.parse_lifetime()) return false;
  p.eat_keyword(Keyword::Mut);
  if (!parse_type_no_bounds(p)) return false;
  p.finish();
  return true;
}

// PtrType: *const T  *mut T
bool parse_ptr_type(Parser& p) {
  p.start(NodeKind::PtrType);
  p.bump();
  if (!p.eat_keyword(Keyword::Const) && !p.eat_keyword(Keyword::Mut)) return p.error_expected("`const` or `mut`");
  if (!parse_type_no_bounds(p)) return false;
  p.finish();
  return true;
}

// SliceType: [T]   ArrayType: [T; N]
bool parse_slice_or_array_type(Parser& p) {
  Checkpoint at = p.checkpoint();
  p.enter_group();
  if (!parse_type(p)) return false;
  bool array = p.eat_punct(';');
  if (array && !parse_expr(p)) return false;
  if (!array && !p.at_end()) return p.error_expected("`;` or `]`");
  p.start_at(at, array ? NodeKind::ArrayType : NodeKind::SliceType);
  if (!p.leave_group()) return false;
  p.finish();
  return true;
}

// TupleType: ()  (A,)  (A, B)   ParenType: (A)
bool parse_tuple_or_paren_type(Parser& p) {
  Checkpoint at = p.checkpoint();
  p.enter_group();
  bool tuple = p.at_end();
  while (!p.at_end()) {
    if (!parse_type(p)) return false;
    if (p.eat_punct(','))
      tuple = true;
    else if (!p.at_end())
      return p.error_expected("`,` or `)`");
  }
  p.start_at(at, tuple ? NodeKind::TupleType : NodeKind::ParenType);
  p.leave_group();
  p.finish();
  return true;
}

// GroupType: a `$t:ty` fragment, an invisible group around a type.
bool parse_group_type(Parser& p) { return parse_invisible_group(p, NodeKind::GroupType, parse_type); }

// FnPtrParam: u8  a: u8  _: u8  #[attr] u8   FnPtrVariadic: ...  args: ...
bool parse_fn_ptr_param(Parser& p) {
  Checkpoint at = p.checkpoint();
  if (!parse_outer_attrs(p)) return false;
  bool named = at_name(p) || p.at_keyword(Keyword::Underscore);
  if (named && p.at_punct(':', 1) && !p.at_op("::", 1)) p.bump_n(2);
  bool variadic = p.at_op("...");
  p.start_at(at, variadic ? NodeKind::FnPtrVariadic : NodeKind::FnPtrParam);
  if (variadic)
    p.bump_n(3);
  else if (!parse_type(p))
    return false;
  p.finish();
  return true;
}

// FnPtrType: fn(u8) -> u8  unsafe extern "C" fn(*const u8, ...)  extern fn()  for<'a> fn(&'a u8)
// A `for<...>` binder, if any, is already in the tree at `at`.
bool parse_fn_ptr_type_at(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::FnPtrType);
  p.eat_keyword(Keyword::Unsafe);
  if (p.eat_keyword(Keyword::Extern) && p.at_literal()) p.bump();
  if (!p.expect_keyword(Keyword::Fn, "`fn`")) return false;
  if (!p.at_open(Delimiter::Paren)) return p.error_expected("`(`");
  if (!parse_comma_group(p, parse_fn_ptr_param)) return false;
  if (p.at_op("->") && !parse_return_type(p)) return false;
  p.finish();
  return true;
}

// The trait bound at `at` begins a trait object without `dyn`: `Tr + Send` (edition 2015),
// `for<'a> Fn(&'a u8)`.
bool finish_bare_trait_object(Parser& p, Checkpoint at, Plus plus) {
  p.start_at(at, NodeKind::TypeBounds);
  if (plus == Plus::Allowed && p.eat_punct('+') && !parse_bound_list(p)) return false;
  p.finish();
  p.start_at(at, NodeKind::TraitObjectType);
  p.finish();
  return true;
}

// `for<'a>` begins a function pointer (`for<'a> fn(&'a u8)`) or a bare trait object
// (`for<'a> Fn(&'a u8) + Send`).
bool parse_for_type(Parser& p, Plus plus) {
  Checkpoint at = p.checkpoint();
  if (!parse_for_binder(p)) return false;
  if (at_fn_ptr_start(p)) return parse_fn_ptr_type_at(p, at);
  p.start_at(at, NodeKind::TraitBound);
  if (!parse_trait_bound_body(p)) return false;
  p.finish();
  return finish_bare_trait_object(p, at, plus);
}

// TraitObjectType: dyn Tr  dyn Tr + Send + 'a     ImplTraitType: impl Tr + Send
bool parse_keyword_bounds_type(Parser& p, NodeKind kind, Plus plus) {
  p.start(kind);
  p.bump();
  if (!at_bound_start(p)) return p.error_expected("trait bound");
  p.start(NodeKind::TypeBounds);
  if (!parse_bounds_for(p, plus)) return false;
  p.finish();
  p.finish();
  return true;
}

// A trait object without `dyn` whose first bound cannot begin any other type:
// `'a + Tr`, `?Sized`, `(Tr) + Send`, `$tr + Send`.
bool parse_bare_bounds_type(Parser& p, Plus plus) {
  p.start(NodeKind::TraitObjectType);
  p.start(NodeKind::TypeBounds);
  if (!parse_bounds_for(p, plus)) return false;
  p.finish();
  p.finish();
  return true;
}

// PathType: a::B<T>  ::a::B  (and bare trait objects and macro calls that begin with a path)
bool parse_path_type(Parser& p, Plus plus) {
  Checkpoint at = p.checkpoint();
  return parse_path(p, PathStyle::Type) && finish_path_type(p, at, plus);
}

// PathType with a qualified self: <T as Tr>::A  <T>::A
bool parse_qualified_path_type(Parser& p) {
  p.start(NodeKind::PathType);
  if (!parse_qself_path(p, PathStyle::Type)) return false;
  p.finish();
  return true;
}

// Types that begin with a group: (A, B)  (A)  [T]  [T; N]  ⟦$t⟧  (Tr) + Send
bool parse_group_started_type(Parser& p, Plus plus) {
  bool bound_first = plus == Plus::Allowed && p.at_punct('+', 1);
  switch (p.peek()->delim) {
    case Delimiter::Paren: return bound_first ? parse_bare_bounds_type(p, plus) : parse_tuple_or_paren_type(p);
    case Delimiter::Bracket: return parse_slice_or_array_type(p);
    case Delimiter::None: return bound_first ? parse_bare_bounds_type(p, plus) : parse_group_type(p);
    case Delimiter::Brace: break;
  }
  return p.error_expected("type");
}

// Types that begin with punctuation: &T  *const T  !  <T as Tr>::A  ::a::B  'a + Tr  ?Sized
bool parse_punct_started_type(Parser& p, Plus plus) {
  switch (p.peek()->punct()) {
    case '&': return parse_ref_type(p);
    case '*': return parse_ptr_type(p);
    case '!': return parse_token_type(p, NodeKind::NeverType);
    case '<': return parse_qualified_path_type(p);
    case ':':
      if (p.at_op("::")) return parse_path_type(p, plus);
      break;
    case '\'':
      if (p.at_lifetime()) return parse_bare_bounds_type(p, plus);
      break;
    case '?': return parse_bare_bounds_type(p, plus);
  }
  return p.error_expected("type");
}

// Types that begin with a word: _  dyn Tr  impl Tr  for<'a> fn()  unsafe fn()  Vec<T>  m!()
bool parse_word_started_type(Parser& p, Plus plus) {
  switch (p.keyword_at()) {
    case Keyword::Underscore: return parse_token_type(p, NodeKind::InferType);
    case Keyword::Dyn:
      if (at_dyn_object(p)) return parse_keyword_bounds_type(p, NodeKind::TraitObjectType, plus);
      break;
    case Keyword::Impl: return parse_keyword_bounds_type(p, NodeKind::ImplTraitType, plus);
    case Keyword::For: return parse_for_type(p, plus);
    case Keyword::Fn:
    case Keyword::Unsafe:
    case Keyword::Extern: return parse_fn_ptr_type_at(p, p.checkpoint());
    default: break;
  }
  if (at_path_segment(p)) return parse_path_type(p, plus);
  return p.error_expected("type");
}

bool parse_type_with(Parser& p, Plus plus) {
  return p.nested("type", [&] {
    const Token* t = p.peek();
    if (!t) return p.error_expected("type");
    switch (t->kind) {
      case TokenKind::Open: return parse_group_started_type(p, plus);
      case TokenKind::Punct: return parse_punct_started_type(p, plus);
      case TokenKind::Ident: return parse_word_started_type(p, plus);
      case TokenKind::Literal:
      case TokenKind::Close: break;
    }
    return p.error_expected("type");
  });
}

}  // namespace

bool parse_type(Parser& p) { return parse_type_with(p, Plus::Allowed); }

bool parse_type_no_bounds(Parser& p) { return parse_type_with(p, Plus::Forbidden); }

bool at_type_start(const Parser& p) {
  const Token* t = p.peek();
  if (!t) return false;
  if (kTypeFirst.contains(*t) || at_path_segment(p)) return true;
  switch (t->punct()) {
    case ':': return p.at_op("::");
    case '\'': return p.at_lifetime() && p.at_punct('+', 2);
  }
  return false;
}

// ReturnType: -> T   (without `+` bounds: in `Fn() -> A + B` the `+ B` bounds what encloses it)
bool parse_return_type(Parser& p) {
  p.start(NodeKind::ReturnType);
  p.bump_n(2);
  if (!parse_type_no_bounds(p)) return false;
  p.finish();
  return true;
}

bool finish_path_type(Parser& p, Checkpoint at, Plus plus) {
  const Token* after_bang = p.at_punct('!') ? p.peek(1) : nullptr;
  if (after_bang && after_bang->is_open() && after_bang->delim != Delimiter::None) {
    // MacroCall: m!(...)  a::m![...]  m! { ... }
    p.start_at(at, NodeKind::MacroCall);
    p.bump();
    p.start(NodeKind::TokenTrees);
    p.bump_tree();
    p.finish();
    p.finish();
    return true;
  }
  if (plus == Plus::Allowed && p.at_punct('+')) {
    p.start_at(at, NodeKind::TraitBound);
    p.finish();
    return finish_bare_trait_object(p, at, plus);
  }
  p.start_at(at, NodeKind::PathType);
  p.finish();
  return true;
}

}  // namespace plome
