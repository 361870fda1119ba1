// Patterns: bindings, wildcards, rests, literals, ranges, paths with their tuple and struct
// forms, tuples, slices, references, alternatives, const blocks, macro calls and invisible
// groups. Every pattern counts one level of nesting.
#include "expr_grammar.h"

namespace plome {

namespace {

// A `|` between alternatives (not `||`).
bool at_alternative_bar(const Parser& p) { return p.at_punct('|') && !p.at_op("||"); }

// The length of the range operator at index n: ..= and ... take 3 tokens, .. takes 2.
size_t range_op_len(const Parser& p, size_t n = 0) {
  if (p.at_op("..=", n) || p.at_op("...", n)) return 3;
  return p.at_op("..", n) ? 2 : 0;
}

// The first token of a range bound at index n: 1  -1  'a'  A  a::B  <T>::C  ⟦$e⟧
bool at_range_bound_start(const Parser& p, size_t n = 0) {
  return p.at_literal(n) || p.at_punct('-', n) || at_path_start(p, n) || at_none_group(p, n);
}

// A node of one token: WildcardPat (_)
bool parse_token_pattern(Parser& p, NodeKind kind) {
  p.start(kind);
  p.bump();
  p.finish();
  return true;
}

// LiteralPat: 1  -1  -2.5  "a"  b'a'  true
bool parse_literal_pattern(Parser& p) {
  p.start(NodeKind::LiteralPat);
  if (p.eat_punct('-') && !p.at_literal()) return p.error_expected("literal");
  p.bump();
  p.finish();
  return true;
}

// PathPat: A  a::B  <T as Tr>::C  Self
bool parse_path_pattern(Parser& p) {
  p.start(NodeKind::PathPat);
  if (!parse_qself_path(p, PathStyle::Expr)) return false;
  p.finish();
  return true;
}

// GroupPat: a `$p:pat` fragment, an invisible group around a pattern.
bool parse_group_pattern(Parser& p) { return parse_invisible_group(p, NodeKind::GroupPat, parse_pattern); }

// The end of a range pattern: the 9 of 0..=9, the b::C of A..b::C
bool parse_range_bound(Parser& p) {
  if (p.at_literal() || p.at_punct('-')) return parse_literal_pattern(p);
  if (at_none_group(p)) return parse_group_pattern(p);
  if (at_path_start(p)) return parse_path_pattern(p);
  return p.error_expected("pattern");
}

// RangePat around the bound at `at`, if a range operator follows: 0..=9  'a'..='z'  A..B  5..
bool parse_range_rest_opt(Parser& p, Checkpoint at) {
  size_t len = range_op_len(p);
  if (len == 0) return true;
  p.start_at(at, NodeKind::RangePat);
  p.bump_n(len);
  if ((len == 3 || at_range_bound_start(p)) && !parse_range_bound(p)) return false;
  p.finish();
  return true;
}

// A literal and the range it may begin: 1  -1  0..=9  'a'..'z'  5..
bool parse_literal_started_pattern(Parser& p) {
  Checkpoint at = p.checkpoint();
  return parse_literal_pattern(p) && parse_range_rest_opt(p, at);
}

// A fragment and the range it may begin: ⟦$p⟧  ⟦$lo⟧..=9
bool parse_group_started_range_opt(Parser& p) {
  Checkpoint at = p.checkpoint();
  return parse_group_pattern(p) && parse_range_rest_opt(p, at);
}

// RestPat: ..   RangePat without a start: ..=9  ..9
bool parse_dots_pattern(Parser& p) {
  if (p.at_op("...")) return p.error_expected("pattern");
  size_t len = range_op_len(p);
  bool has_end = len == 3 || at_range_bound_start(p, len);
  p.start(has_end ? NodeKind::RangePat : NodeKind::RestPat);
  p.bump_n(len);
  if (has_end && !parse_range_bound(p)) return false;
  p.finish();
  return true;
}

// RefPat: &x  &mut x  &&(a, b)
bool parse_ref_pattern(Parser& p) {
  p.start(NodeKind::RefPat);
  p.bump();
  p.eat_word("mut");
  if (!parse_pattern_no_top_alt(p)) return false;
  p.finish();
  return true;
}

// IdentPat: x  mut x  ref x  ref mut x  x @ Some(_)  rest @ ..
bool parse_ident_pattern(Parser& p) {
  p.start(NodeKind::IdentPat);
  p.eat_word("ref");
  p.eat_word("mut");
  if (!expect_name(p)) return false;
  if (p.eat_punct('@') && !parse_pattern_no_top_alt(p)) return false;
  p.finish();
  return true;
}

// FieldPat: a  a: x  0: x  ref mut a  box a  #[cfg(b)] b
bool parse_field_pattern(Parser& p) {
  p.start(NodeKind::FieldPat);
  if (!parse_outer_attrs(p)) return false;
  if ((p.at_ident() || p.at_literal()) && p.at_punct(':', 1) && !p.at_op("::", 1)) {
    p.bump_n(2);
    if (!parse_pattern(p)) return false;
  } else {
    p.eat_word("box");
    p.eat_word("ref");
    p.eat_word("mut");
    if (!expect_name(p)) return false;
  }
  p.finish();
  return true;
}

// The fields of a struct pattern inside its braces: a, b: 1, ref mut c, 0: x, #[cfg(d)] ..
bool parse_field_patterns(Parser& p) {
  while (!p.at_end()) {
    if (p.at_op("..", skip_outer_attrs(p, 0))) {
      if (!parse_outer_attrs(p)) return false;
      p.bump_n(2);
      return true;
    }
    if (!parse_field_pattern(p) || !expect_comma_or_group_end(p)) return false;
  }
  return true;
}

// The pattern that the path in the tree at `at` begins, by what follows it:
// TupleStructPat: Some(x)  StructPat: S { a, .. }  MacroCall: m!()  PathPat: A  RangePat: A..=B
bool finish_path_started_pattern(Parser& p, Checkpoint at, bool qualified) {
  if (!qualified && at_macro_bang(p)) return parse_macro_call_rest(p, at);
  if (p.at_open(Delimiter::Paren)) {
    p.start_at(at, NodeKind::TupleStructPat);
    if (!parse_comma_group(p, parse_pattern)) return false;
  } else if (p.at_open(Delimiter::Brace)) {
    p.start_at(at, NodeKind::StructPat);
    p.enter_group();
    if (!parse_field_patterns(p) || !p.leave_group()) return false;
  } else {
    p.start_at(at, NodeKind::PathPat);
    p.finish();
    return parse_range_rest_opt(p, at);
  }
  p.finish();
  return true;
}

bool parse_path_started_pattern(Parser& p) {
  Checkpoint at = p.checkpoint();
  bool qualified = p.at_punct('<');
  return parse_qself_path(p, PathStyle::Expr) && finish_path_started_pattern(p, at, qualified);
}

// TuplePat: ()  (a,)  (a, b)  (..)   ParenPat: (a)
bool parse_paren_pattern(Parser& p) {
  Checkpoint at = p.checkpoint();
  p.enter_group();
  bool rest_only = p.at_op("..") && range_op_len(p) == 2 && p.peek(2) == nullptr;
  bool tuple = false;
  if (!parse_tuple_items(p, parse_pattern, &tuple)) return false;
  p.start_at(at, tuple || rest_only ? NodeKind::TuplePat : NodeKind::ParenPat);
  if (!p.leave_group()) return false;
  p.finish();
  return true;
}

// SlicePat: [a, b]  [first, .., last]  [x, rest @ ..]
bool parse_slice_pattern(Parser& p) {
  p.start(NodeKind::SlicePat);
  if (!parse_comma_group(p, parse_pattern)) return false;
  p.finish();
  return true;
}

// ConstBlockPat: const { N + 1 }
bool parse_const_block_pattern(Parser& p) {
  p.start(NodeKind::ConstBlockPat);
  p.bump();
  if (!parse_block_expr(p)) return false;
  p.finish();
  return true;
}

bool parse_group_started_pattern(Parser& p) {
  switch (p.peek()->delim) {
    case Delimiter::Paren: return parse_paren_pattern(p);
    case Delimiter::Bracket: return parse_slice_pattern(p);
    case Delimiter::None: return parse_group_started_range_opt(p);
    case Delimiter::Brace: break;
  }
  return p.error_expected("pattern");
}

// Patterns that begin with punctuation: -1  &x  ..  ..=9  <T>::C  ::a::B
bool parse_punct_started_pattern(Parser& p) {
  switch (p.peek()->text[0]) {
    case '-': return parse_literal_started_pattern(p);
    case '&': return parse_ref_pattern(p);
    case '.':
      if (p.at_op("..")) return parse_dots_pattern(p);
      break;
    case '<': return parse_path_started_pattern(p);
    case ':':
      if (p.at_op("::")) return parse_path_started_pattern(p);
      break;
  }
  return p.error_expected("pattern");
}

// A name that is followed by what makes it a path: a::b  A(x)  S { }  m!()  A..=B
bool at_name_as_path(const Parser& p) {
  const Token* next = p.peek(1);
  if (!next) return false;
  if (next->is_open(Delimiter::Paren) || next->is_open(Delimiter::Brace)) return true;
  if (next->is_punct('!')) {
    const Token* body = p.peek(2);
    return body && body->is_open() && !body->is_open(Delimiter::None);
  }
  return p.at_op("::", 1) || range_op_len(p, 1) > 0;
}

// Patterns that begin with a word: _  true  x  ref mut x  const { }  A  a::B(x)  Self { }
bool parse_word_started_pattern(Parser& p) {
  if (p.at_word("_")) return parse_token_pattern(p, NodeKind::WildcardPat);
  if (p.at_word("true") || p.at_word("false")) return parse_literal_pattern(p);
  if (p.at_word("ref") || p.at_word("mut")) return parse_ident_pattern(p);
  if (p.at_word("const") && p.at_open(Delimiter::Brace, 1)) return parse_const_block_pattern(p);
  if (at_name(p) && !at_name_as_path(p)) return parse_ident_pattern(p);
  if (at_path_segment(p)) return parse_path_started_pattern(p);
  return p.error_expected("pattern");
}

bool parse_single_pattern(Parser& p) {
  const Token* t = p.peek();
  if (!t) return p.error_expected("pattern");
  switch (t->kind) {
    case TokenKind::Literal: return parse_literal_started_pattern(p);
    case TokenKind::Open: return parse_group_started_pattern(p);
    case TokenKind::Ident: return parse_word_started_pattern(p);
    case TokenKind::Punct: return parse_punct_started_pattern(p);
    case TokenKind::Close: break;
  }
  return p.error_expected("pattern");
}

// Alternatives: A | B  | A | B   (a leading `|` makes an OrPat even of one pattern)
bool parse_alternatives(Parser& p) {
  Checkpoint at = p.checkpoint();
  bool leading = at_alternative_bar(p);
  if (leading) p.bump();
  if (!parse_single_pattern(p)) return false;
  bool more = false;
  while (at_alternative_bar(p)) {
    more = true;
    p.bump();
    if (!parse_single_pattern(p)) return false;
  }
  if (leading || more) {
    p.start_at(at, NodeKind::OrPat);
    p.finish();
  }
  return true;
}

}  // namespace

bool parse_pattern(Parser& p) {
  Nesting nesting(p, "pattern");
  return nesting && parse_alternatives(p);
}

bool parse_pattern_no_top_alt(Parser& p) {
  Nesting nesting(p, "pattern");
  return nesting && parse_single_pattern(p);
}

}  // namespace plome
