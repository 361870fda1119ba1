// Expressions: the entry points, the binary operators by precedence climbing (a chain of
// operators is a loop, not one call per precedence level), and the prefix and postfix
// operators. Every operand in a group, every prefix operator and every right-hand side of an
// assignment counts one level of nesting, and so does every node that a loop wraps around the
// node it wrapped before, so that neither the stack nor the depth of the tree can grow without
// bound.
#include "expr_grammar.h"

namespace plome {

namespace {

// Counts the nodes that one loop wraps around one another (`a.b.c`, `a + b + c`): the first
// is free, since the operand it wraps was counted already; the others count one level each.
class ChainDepth {
 public:
  explicit ChainDepth(Parser& p) : p_(p) {}
  ~ChainDepth() {
    for (int i = 0; i < counted_; ++i) p_.leave_nesting();
  }
  ChainDepth(const ChainDepth&) = delete;
  ChainDepth& operator=(const ChainDepth&) = delete;

  bool add() {
    if (wraps_++ == 0) return true;
    ++counted_;
    return p_.enter_nesting("expression");
  }

 private:
  Parser& p_;
  int wraps_ = 0;
  int counted_ = 0;
};

struct BinaryOp {
  ExprLevel level = ExprLevel::None;
  uint8_t len = 0;  // the number of punctuation tokens
};

// `c` or its compound assignment `c=`: + += * *= ^ ^=
BinaryOp arithmetic_op(const Parser& p, ExprLevel level) {
  if (p.peek()->joint() && p.at_punct('=', 1)) return {ExprLevel::Assign, 2};
  return {level, 1};
}

// < <= << <<=   > >= >> >>=
BinaryOp angle_op(const Parser& p, char c) {
  const char shift[] = {c, c, '='};
  if (p.at_op(Str(shift, 3))) return {ExprLevel::Assign, 3};
  if (p.at_op(Str(shift, 2))) return {ExprLevel::Shift, 2};
  const char compare[] = {c, '='};
  if (p.at_op(Str(compare, 2))) return {ExprLevel::Compare, 2};
  return {ExprLevel::Compare, 1};
}

// .. ..=   (`...` is no operator in expressions)
BinaryOp range_op(const Parser& p) {
  if (p.at_op("..=")) return {ExprLevel::Range, 3};
  if (p.at_op("...") || !p.at_op("..")) return {};
  return {ExprLevel::Range, 2};
}

// The binary operator at the cursor, `as` included; level None when there is none.
BinaryOp binary_op_at(const Parser& p) {
  const Token* t = p.peek();
  if (t && t->is_ident("as")) return {ExprLevel::Cast, 1};
  if (!t || !t->is_punct()) return {};
  switch (t->text[0]) {
    case '=':
      if (p.at_op("==")) return {ExprLevel::Compare, 2};
      return p.at_op("=>") ? BinaryOp{} : BinaryOp{ExprLevel::Assign, 1};
    case '!': return p.at_op("!=") ? BinaryOp{ExprLevel::Compare, 2} : BinaryOp{};
    case '<':
    case '>': return angle_op(p, t->text[0]);
    case '&': return p.at_op("&&") ? BinaryOp{ExprLevel::And, 2} : arithmetic_op(p, ExprLevel::BitAnd);
    case '|': return p.at_op("||") ? BinaryOp{ExprLevel::Or, 2} : arithmetic_op(p, ExprLevel::BitOr);
    case '^': return arithmetic_op(p, ExprLevel::BitXor);
    case '+': return arithmetic_op(p, ExprLevel::Sum);
    case '-': return p.at_op("->") ? BinaryOp{} : arithmetic_op(p, ExprLevel::Sum);
    case '*':
    case '/':
    case '%': return arithmetic_op(p, ExprLevel::Product);
    case '.': return range_op(p);
  }
  return {};
}

bool is_non_associative(ExprLevel level) { return level == ExprLevel::Compare || level == ExprLevel::Range; }

// CastExpr: x as u8   (the type takes no `+`: `x as u8 + 1` adds)
bool parse_cast_rest(Parser& p, Checkpoint lhs) {
  p.start_at(lhs, NodeKind::CastExpr);
  p.bump();
  if (!parse_type_no_bounds(p)) return false;
  p.finish();
  return true;
}

// RangeExpr: a..b  a..  a..=b   (the end binds tighter than the range)
bool parse_range_rest(Parser& p, Checkpoint lhs, BinaryOp op, StructLiterals structs) {
  p.start_at(lhs, NodeKind::RangeExpr);
  p.bump_n(op.len);
  bool has_end = op.len == 3 || at_expr_start(p, structs);
  if (has_end && !parse_operand_uncounted(p, tighter(ExprLevel::Range), structs)) return false;
  p.finish();
  return true;
}

// BinaryExpr: a + b  a = b  a && b   (assignment groups right to left: a = (b = c))
bool parse_binary_rhs(Parser& p, Checkpoint lhs, BinaryOp op, StructLiterals structs) {
  p.start_at(lhs, NodeKind::BinaryExpr);
  p.bump_n(op.len);
  bool ok = op.level == ExprLevel::Assign ? parse_operand(p, ExprLevel::Assign, structs)
                                          : parse_operand_uncounted(p, tighter(op.level), structs);
  if (!ok) return false;
  p.finish();
  return true;
}

// Wraps the operand built since `lhs` in the operators that follow and bind at least as
// tightly as `min`: a + b * c  x as u8 - 1  a..b  a = b = c
bool parse_binary_rest(Parser& p, Checkpoint lhs, ExprLevel min, StructLiterals structs) {
  ChainDepth chain(p);
  ExprLevel last = ExprLevel::None;
  for (BinaryOp op = binary_op_at(p); op.level != ExprLevel::None && op.level >= min; op = binary_op_at(p)) {
    if (op.level == last && is_non_associative(last))
      return p.error_here(last == ExprLevel::Compare ? "comparison operators cannot be chained"
                                                      : "range operators cannot be chained");
    if (!chain.add()) return false;
    bool ok = op.level == ExprLevel::Cast    ? parse_cast_rest(p, lhs)
              : op.level == ExprLevel::Range ? parse_range_rest(p, lhs, op, structs)
                                             : parse_binary_rhs(p, lhs, op, structs);
    if (!ok) return false;
    last = op.level;
  }
  return true;
}

// A field or tuple index after `.`: `0`, or `0.1` for `x.0.1`, which arrives as one float
// literal. Suffixes and exponents are no index.
bool is_tuple_index(Str text) {
  size_t dot = text.find('.');
  Str whole = text.substr(0, dot);
  Str fraction = dot == Str::npos ? Str("0") : text.substr(dot + 1);
  for (Str part : {whole, fraction}) {
    if (part.empty()) return false;
    for (char c : part)
      if (c < '0' || c > '9') return false;
  }
  return true;
}

// The node of `kind` around the operand at `at` and the next n tokens: x?  x.f  x.await
bool wrap_tokens(Parser& p, Checkpoint at, NodeKind kind, size_t n) {
  p.start_at(at, kind);
  p.bump_n(n);
  p.finish();
  return true;
}

// MethodCallExpr: x.f(a)  x.f::<T>(a)
bool parse_method_call_rest(Parser& p, Checkpoint receiver) {
  p.start_at(receiver, NodeKind::MethodCallExpr);
  p.bump();
  p.start(NodeKind::PathSegment);
  p.bump();
  if (p.eat_op("::") && !parse_generic_args(p)) return false;
  p.finish();
  if (!p.at_open(Delimiter::Paren)) return p.error_expected("`(`");
  if (!parse_arg_list(p)) return false;
  p.finish();
  return true;
}

// After `.`: x.await  x.field  x.0  x.0.1  x.f(a)  x.f::<T>(a)
bool parse_dot_rest(Parser& p, Checkpoint operand) {
  if (p.at_word("await", 1)) return wrap_tokens(p, operand, NodeKind::AwaitExpr, 2);
  if (p.at_literal(1)) {
    if (!is_tuple_index(p.peek(1)->text)) return p.error_at(p.peek(1), "expected field name or tuple index");
    return wrap_tokens(p, operand, NodeKind::FieldExpr, 2);
  }
  if (!p.at_ident(1)) {
    p.bump();
    return p.error_expected("field name or tuple index");
  }
  bool turbofish = p.at_op("::", 2) && p.at_punct('<', 4);
  if (turbofish || p.at_open(Delimiter::Paren, 2)) return parse_method_call_rest(p, operand);
  return wrap_tokens(p, operand, NodeKind::FieldExpr, 2);
}

// IndexExpr: v[i]
bool parse_index_rest(Parser& p, Checkpoint operand) {
  p.start_at(operand, NodeKind::IndexExpr);
  p.enter_group();
  if (!parse_expr(p) || !p.leave_group()) return false;
  p.finish();
  return true;
}

// CallExpr: f(a, b)
bool parse_call_rest(Parser& p, Checkpoint callee) {
  p.start_at(callee, NodeKind::CallExpr);
  if (!parse_arg_list(p)) return false;
  p.finish();
  return true;
}

// One postfix operator, if there is one: ?  .f  .0  .f()  .await  (args)  [index]
// Sets *found to whether there was.
bool parse_postfix_step(Parser& p, Checkpoint operand, bool* found) {
  *found = true;
  if (p.at_punct('?')) return wrap_tokens(p, operand, NodeKind::TryExpr, 1);
  if (p.at_punct('.') && !p.at_op("..")) return parse_dot_rest(p, operand);
  if (p.at_open(Delimiter::Paren)) return parse_call_rest(p, operand);
  if (p.at_open(Delimiter::Bracket)) return parse_index_rest(p, operand);
  *found = false;
  return true;
}

// The postfix operators after the operand built since `operand`: f(a).b[0]?.await
bool parse_postfix_rest(Parser& p, Checkpoint operand) {
  ChainDepth chain(p);
  for (;;) {
    bool found = false;
    if (!parse_postfix_step(p, operand, &found)) return false;
    if (!found) return true;
    if (!chain.add()) return false;
  }
}

bool parse_prefix_expr(Parser& p, StructLiterals structs);

// UnaryExpr: -x  !x  *x
bool parse_unary_expr(Parser& p, StructLiterals structs) {
  Nesting nesting(p, "expression");
  if (!nesting) return false;
  p.start(NodeKind::UnaryExpr);
  p.bump();
  if (!parse_prefix_expr(p, structs)) return false;
  p.finish();
  return true;
}

// RefExpr: &x  &mut x  &raw const x  &raw mut x   (`&&x` is a reference to a reference)
bool parse_ref_expr(Parser& p, StructLiterals structs) {
  Nesting nesting(p, "expression");
  if (!nesting) return false;
  p.start(NodeKind::RefExpr);
  p.bump();
  if (p.at_word("raw") && (p.at_word("const", 1) || p.at_word("mut", 1)))
    p.bump_n(2);
  else
    p.eat_word("mut");
  if (!parse_prefix_expr(p, structs)) return false;
  p.finish();
  return true;
}

// AttrExpr: #[cfg(a)] x   (the attributes apply to the operand, as to `x` in `#[a] x + y`)
bool parse_attr_expr(Parser& p, StructLiterals structs) {
  if (!p.at_open(Delimiter::Bracket, 1)) return p.error_expected("expression");
  Nesting nesting(p, "expression");
  if (!nesting) return false;
  p.start(NodeKind::AttrExpr);
  if (!parse_outer_attrs(p) || !parse_prefix_expr(p, structs)) return false;
  p.finish();
  return true;
}

// An operand of the binary operators: prefix operators, then a primary expression with its
// postfix operators (`-x.f()` negates the call).
bool parse_prefix_expr(Parser& p, StructLiterals structs) {
  const Token* t = p.peek();
  if (t && t->is_punct()) {
    switch (t->text[0]) {
      case '-':
      case '!':
      case '*': return parse_unary_expr(p, structs);
      case '&': return parse_ref_expr(p, structs);
      case '#': return parse_attr_expr(p, structs);
    }
  }
  Checkpoint operand = p.checkpoint();
  return parse_primary_expr(p, structs) && parse_postfix_rest(p, operand);
}

// A block-like expression at the start of a statement, with its outer attributes.
bool parse_block_like_stmt_expr(Parser& p) {
  if (!p.at_punct('#')) return parse_primary_expr(p, StructLiterals::Allowed);
  p.start(NodeKind::AttrExpr);
  if (!parse_outer_attrs(p) || !parse_primary_expr(p, StructLiterals::Allowed)) return false;
  p.finish();
  return true;
}

// ConstArg contents: 3  -1  { N + 1 }  true  N  ⟦$n⟧
bool parse_const_arg_expr(Parser& p) {
  if (p.at_literal() || p.at_word("true") || p.at_word("false") || p.at_open(Delimiter::Brace) || at_none_group(p))
    return parse_primary_expr(p, StructLiterals::Allowed);
  if (p.at_punct('-')) {
    if (!p.at_literal(1)) {
      p.bump();
      return p.error_expected("literal");
    }
    return parse_unary_expr(p, StructLiterals::Allowed);
  }
  if (!at_path_start(p)) return p.error_expected("const argument");
  p.start(NodeKind::PathExpr);
  if (!parse_qself_path(p, PathStyle::Expr)) return false;
  p.finish();
  return true;
}

}  // namespace

bool parse_operand_uncounted(Parser& p, ExprLevel min, StructLiterals structs) {
  Checkpoint operand = p.checkpoint();
  return parse_prefix_expr(p, structs) && parse_binary_rest(p, operand, min, structs);
}

bool parse_operand(Parser& p, ExprLevel min, StructLiterals structs) {
  Nesting nesting(p, "expression");
  return nesting && parse_operand_uncounted(p, min, structs);
}

bool parse_expr(Parser& p) { return parse_operand(p, ExprLevel::Assign, StructLiterals::Allowed); }

bool parse_expr_no_struct(Parser& p) { return parse_operand(p, ExprLevel::Assign, StructLiterals::Forbidden); }

StmtExprEnd parse_stmt_expr(Parser& p) {
  if (!at_block_like(p, skip_outer_attrs(p, 0)))
    return parse_operand_uncounted(p, ExprLevel::Assign, StructLiterals::Allowed) ? StmtExprEnd::Plain
                                                                                  : StmtExprEnd::Failed;
  Checkpoint operand = p.checkpoint();
  if (!parse_block_like_stmt_expr(p)) return StmtExprEnd::Failed;
  bool goes_on = p.at_punct('?') || (p.at_punct('.') && !p.at_op(".."));
  if (!goes_on) return StmtExprEnd::BlockLike;
  bool ok =
      parse_postfix_rest(p, operand) && parse_binary_rest(p, operand, ExprLevel::Assign, StructLiterals::Allowed);
  return ok ? StmtExprEnd::Plain : StmtExprEnd::Failed;
}

// ConstArg: 3  -1  { N + 1 }  true  N   (a generic argument or a const parameter's default)
bool parse_const_arg(Parser& p) {
  p.start(NodeKind::ConstArg);
  if (!parse_const_arg_expr(p)) return false;
  p.finish();
  return true;
}

}  // namespace plome
