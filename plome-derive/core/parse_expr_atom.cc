// Primary expressions: literals, paths with what may follow them (a struct literal's fields, a
// macro's body), parenthesised expressions, tuples, arrays, invisible groups, prefix ranges,
// closures, and the dispatch to blocks and control flow by their first token.
#include <string.h>

#include "expr_grammar.h"
#include "keywords.h"

namespace plome {

namespace {

// A node of one token: LiteralExpr (1, "a", true)  UnderscoreExpr (_)
bool parse_token_expr(Parser& p, NodeKind kind) {
  p.start(kind);
  p.bump();
  p.finish();
  return true;
}

bool parse_literal_expr(Parser& p, StructLiterals) { return parse_token_expr(p, NodeKind::LiteralExpr); }

bool parse_underscore_expr(Parser& p, StructLiterals) { return parse_token_expr(p, NodeKind::UnderscoreExpr); }

// FieldInit: a  a: 1  0: x  #[cfg(b)] b: 2
bool parse_field_init(Parser& p) {
  p.start(NodeKind::FieldInit);
  if (!parse_outer_attrs(p)) return false;
  if (!p.at_ident() && !p.at_literal()) return p.error_expected("field name");
  p.bump();
  if (p.at_punct(':') && !p.at_op("::")) {
    p.bump();
    if (!parse_expr(p)) return false;
  }
  p.finish();
  return true;
}

// The fields of a struct literal inside its braces: a, b: 1, ..base   a, ..
bool parse_struct_fields(Parser& p) {
  while (!p.at_end()) {
    if (p.at_op("..")) {
      p.bump_n(2);
      return p.at_end() || parse_expr(p);
    }
    if (!parse_field_init(p) || !expect_comma_or_group_end(p)) return false;
  }
  return true;
}

// StructExpr: S { a: 1 }  a::S { .. }  <T as Tr>::Assoc { b }   (the path is in the tree at `at`)
bool parse_struct_expr_rest(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::StructExpr);
  p.enter_group();
  if (!parse_struct_fields(p) || !p.leave_group()) return false;
  p.finish();
  return true;
}

// PathExpr: a  a::b::<T>  <T as Tr>::C  Self   and what a path begins: S { a }  m!(x)
bool parse_path_expr(Parser& p, StructLiterals structs) {
  Checkpoint at = p.checkpoint();
  bool qualified = p.at_punct('<');
  if (!parse_qself_path(p, PathStyle::Expr)) return false;
  if (!qualified && at_macro_bang(p)) return parse_macro_call_rest(p, at);
  if (structs == StructLiterals::Allowed && p.at_open(Delimiter::Brace)) return parse_struct_expr_rest(p, at);
  p.start_at(at, NodeKind::PathExpr);
  p.finish();
  return true;
}

// ParenExpr: (a)   TupleExpr: ()  (a,)  (a, b)
bool parse_paren_expr(Parser& p) {
  Checkpoint at = p.checkpoint();
  p.enter_group();
  bool tuple = false;
  if (!parse_tuple_items(p, parse_expr, &tuple)) return false;
  p.start_at(at, tuple ? NodeKind::TupleExpr : NodeKind::ParenExpr);
  if (!p.leave_group()) return false;
  p.finish();
  return true;
}

// The contents of a bracket group: [] [a, b] [a; n]
bool parse_array_contents(Parser& p) {
  if (p.at_end()) return true;
  if (!parse_expr(p)) return false;
  if (p.eat_punct(';')) return parse_expr(p);
  while (!p.at_end()) {
    if (!p.eat_punct(',')) return p.error_expected("`,`, `;` or `]`");
    if (!p.at_end() && !parse_expr(p)) return false;
  }
  return true;
}

// ArrayExpr: [a, b, c]  [0; N]
bool parse_array_expr(Parser& p) {
  Checkpoint at = p.checkpoint();
  p.enter_group();
  if (!parse_array_contents(p)) return false;
  p.start_at(at, NodeKind::ArrayExpr);
  if (!p.leave_group()) return false;
  p.finish();
  return true;
}

// GroupExpr: a `$e:expr` fragment, an invisible group around an expression.
bool parse_group_expr(Parser& p) { return parse_invisible_group(p, NodeKind::GroupExpr, parse_expr); }

bool parse_group_started_expr(Parser& p) {
  switch (p.peek()->delim) {
    case Delimiter::Paren: return parse_paren_expr(p);
    case Delimiter::Bracket: return parse_array_expr(p);
    case Delimiter::Brace: return parse_block_expr(p);
    case Delimiter::None: return parse_group_expr(p);
  }
  return p.error_expected("expression");
}

// RangeExpr without a start: ..  ..b  ..=b
bool parse_prefix_range_expr(Parser& p, StructLiterals structs) {
  p.start(NodeKind::RangeExpr);
  bool inclusive = p.at_op("..=");
  p.bump_n(inclusive ? 3 : 2);
  bool has_end = inclusive || at_expr_start(p, structs);
  if (has_end && !parse_operand(p, tighter(ExprLevel::Range), structs)) return false;
  p.finish();
  return true;
}

// ClosureParam: x  (a, b): (u8, u8)  #[attr] mut x: u8
bool parse_closure_param(Parser& p) {
  p.start(NodeKind::ClosureParam);
  if (!parse_outer_attrs(p) || !parse_pattern_no_top_alt(p)) return false;
  if (p.at_punct(':') && !p.at_op("::")) {
    p.bump();
    if (!parse_type(p)) return false;
  }
  p.finish();
  return true;
}

// ClosureParams: |a, b: u8|  ||
bool parse_closure_params(Parser& p) {
  p.start(NodeKind::ClosureParams);
  if (p.at_op("||")) {
    p.bump_n(2);
    p.finish();
    return true;
  }
  if (!p.expect_punct('|', "`|`")) return false;
  while (!p.at_punct('|')) {
    if (!parse_closure_param(p)) return false;
    if (!p.at_punct('|') && !p.expect_punct(',', "`,` or `|`")) return false;
  }
  p.bump();
  p.finish();
  return true;
}

// ClosureExpr: |x| x + 1  move || {}  async move |a| a  for<'a> |x: &'a u8| -> u8 { *x }
bool parse_closure_expr(Parser& p, StructLiterals structs) {
  p.start(NodeKind::ClosureExpr);
  if (p.at_word("for") && !parse_for_binder(p)) return false;
  for (Str word : {"static", "const", "async", "move"}) p.eat_word(word);
  if (!parse_closure_params(p)) return false;
  if (p.at_op("->")) {
    if (!parse_return_type(p) || !parse_body_block(p)) return false;
  } else if (!parse_operand(p, ExprLevel::Assign, structs)) {
    return false;
  }
  p.finish();
  return true;
}

bool at_closure_params(const Parser& p, size_t n) { return p.at_punct('|', n); }

bool at_closure_modifier(const Parser& p, size_t n) {
  return p.at_word("static", n) || p.at_word("const", n) || p.at_word("async", n) || p.at_word("move", n);
}

// After `async`, `const` or `static`: a closure (async || x  static async move || x), a block
// (async { }  async move { }  const { }), or else, for `async` in edition 2015, a path.
bool parse_modifier_expr(Parser& p, StructLiterals structs) {
  size_t n = 0;
  while (at_closure_modifier(p, n)) ++n;
  if (at_closure_params(p, n)) return parse_closure_expr(p, structs);
  bool block_modifiers =
      n == 1 ? !p.at_word("static") && !p.at_word("move") : n == 2 && p.at_word("async") && p.at_word("move", 1);
  if (block_modifiers && p.at_open(Delimiter::Brace, n)) return parse_block_expr(p);
  if (p.at_word("async")) return parse_path_expr(p, structs);
  return p.error_expected("expression");
}

bool parse_unsafe_block_expr(Parser& p, StructLiterals) { return parse_block_expr(p); }

// `for` begins a loop, or a closure with a binder: for<'a> |x: &'a u8| x
bool parse_for_started_expr(Parser& p, StructLiterals structs) {
  return p.at_punct('<', 1) ? parse_closure_expr(p, structs) : parse_for_expr(p, structs);
}

struct WordRule {
  Str word;
  bool (*rule)(Parser&, StructLiterals);
};

constexpr WordRule kWordRules[] = {
    {"true", parse_literal_expr},    {"false", parse_literal_expr},       {"_", parse_underscore_expr},
    {"if", parse_if_expr},           {"match", parse_match_expr},         {"loop", parse_loop_expr},
    {"while", parse_while_expr},     {"for", parse_for_started_expr},     {"let", parse_let_expr},
    {"return", parse_return_expr},   {"break", parse_break_expr},         {"continue", parse_continue_expr},
    {"move", parse_closure_expr},    {"async", parse_modifier_expr},      {"const", parse_modifier_expr},
    {"static", parse_modifier_expr}, {"unsafe", parse_unsafe_block_expr},
};

// Expressions that begin with a word: keywords by the table, paths otherwise.
bool parse_word_started_expr(Parser& p, StructLiterals structs) {
  Str word = p.peek()->text;
  for (const WordRule& r : kWordRules)
    if (r.word == word) return r.rule(p, structs);
  if (at_path_segment(p)) return parse_path_expr(p, structs);
  return p.error_expected("expression");
}

// Expressions that begin with punctuation: |x| x  ..b  <T>::C  ::a::b  'a: loop {}
bool parse_punct_started_expr(Parser& p, StructLiterals structs) {
  switch (p.peek()->text[0]) {
    case '|': return parse_closure_expr(p, structs);
    case '.':
      if (p.at_op("..") && !p.at_op("...")) return parse_prefix_range_expr(p, structs);
      break;
    case '<': return parse_path_expr(p, structs);
    case ':':
      if (p.at_op("::")) return parse_path_expr(p, structs);
      break;
    case '\'':
      if (at_label(p)) return parse_labeled_expr(p, structs);
      break;
  }
  return p.error_expected("expression");
}

// The words that are keywords and yet begin an expression.
bool is_expr_keyword(Str word) {
  for (const WordRule& r : kWordRules)
    if (r.word == word) return true;
  return is_path_keyword(word);
}

}  // namespace

bool parse_primary_expr(Parser& p, StructLiterals structs) {
  const Token* t = p.peek();
  if (!t) return p.error_expected("expression");
  switch (t->kind) {
    case TokenKind::Literal: return parse_literal_expr(p, structs);
    case TokenKind::Open: return parse_group_started_expr(p);
    case TokenKind::Ident: return parse_word_started_expr(p, structs);
    case TokenKind::Punct: return parse_punct_started_expr(p, structs);
    case TokenKind::Close: break;
  }
  return p.error_expected("expression");
}

bool at_macro_bang(const Parser& p) {
  const Token* body = p.at_punct('!') ? p.peek(1) : nullptr;
  return body && body->is_open() && body->delim != Delimiter::None;
}

bool parse_macro_call_rest(Parser& p, Checkpoint at) {
  p.start_at(at, NodeKind::MacroCall);
  p.bump();
  p.start(NodeKind::TokenTrees);
  p.bump_tree();
  p.finish();
  p.finish();
  return true;
}

bool parse_tuple_items(Parser& p, bool (*item)(Parser&), bool* tuple) {
  size_t items = 0;
  bool trailing_comma = false;
  while (!p.at_end()) {
    if (!item(p)) return false;
    ++items;
    trailing_comma = p.eat_punct(',');
    if (!trailing_comma && !p.at_end()) return p.error_expected("`,` or `)`");
  }
  *tuple = items != 1 || trailing_comma;
  return true;
}

bool parse_arg_list(Parser& p) {
  p.start(NodeKind::ArgList);
  if (!parse_comma_group(p, parse_expr)) return false;
  p.finish();
  return true;
}

bool at_expr_start(const Parser& p, StructLiterals structs) {
  const Token* t = p.peek();
  if (!t) return false;
  switch (t->kind) {
    case TokenKind::Literal: return true;
    case TokenKind::Open: return !(t->delim == Delimiter::Brace && structs == StructLiterals::Forbidden);
    case TokenKind::Ident: return !is_strict_keyword(t->text) || is_expr_keyword(t->text);
    case TokenKind::Punct:
      if (t->is_punct('.')) return p.at_op("..");
      if (t->is_punct(':')) return p.at_op("::");
      return strchr("-!*&|<#'", t->text[0]) != nullptr;
    case TokenKind::Close: break;
  }
  return false;
}

}  // namespace plome
