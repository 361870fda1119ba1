// Blocks and control flow: block expressions, `if`, `match`, the loops and their labels, `let`
// conditions, `break`, `continue` and `return`.
#include "expr_grammar.h"

namespace plome {

namespace {

// Label: 'a:
bool parse_label(Parser& p) {
  p.start(NodeKind::Label);
  if (!p.parse_lifetime()) return false;
  p.bump();
  p.finish();
  return true;
}

bool parse_label_opt(Parser& p) { return !at_label(p) || parse_label(p); }

// Inner attributes at the start of a block or a match: #![allow(unused)]
bool parse_inner_attrs_opt(Parser& p) { return !(p.at_punct('#') && p.at_punct('!', 1)) || parse_attrs(p); }

// What follows `else`: another `if`, or a block.
bool parse_else_branch(Parser& p) {
  if (p.at_word("if")) {
    Nesting nesting(p, "expression");
    return nesting && parse_if_expr(p, StructLiterals::Allowed);
  }
  if (p.at_open(Delimiter::Brace)) return parse_block_expr(p);
  return p.error_expected("`{` or `if`");
}

// MatchGuard: if x > 0
bool parse_match_guard(Parser& p) {
  p.start(NodeKind::MatchGuard);
  p.bump();
  if (!parse_expr(p)) return false;
  p.finish();
  return true;
}

// MatchArm: A => 1,  B | C if c => { 2 }  #[cfg(d)] _ => 3
// A block-like arm needs no comma; any other needs one unless it is the last.
bool parse_match_arm(Parser& p) {
  p.start(NodeKind::MatchArm);
  if (!parse_outer_attrs(p) || !parse_pattern(p)) return false;
  if (p.at_word("if") && !parse_match_guard(p)) return false;
  if (!p.expect_op("=>", "`=>`")) return false;
  StmtExprEnd end = parse_stmt_expr(p);
  if (end == StmtExprEnd::Failed) return false;
  if (!p.eat_punct(',') && end == StmtExprEnd::Plain && !p.at_end()) return p.error_expected("`,` or `}`");
  p.finish();
  return true;
}

// The braces of a match with its arms.
bool parse_match_arms(Parser& p) {
  if (!p.at_open(Delimiter::Brace)) return p.error_expected("`{`");
  p.enter_group();
  if (!parse_inner_attrs_opt(p)) return false;
  while (!p.at_end())
    if (!parse_match_arm(p)) return false;
  return p.leave_group();
}

}  // namespace

// BlockExpr: { a; b }  unsafe { }  const { }  async move { }  'a: { }
bool parse_block_expr(Parser& p) {
  Nesting nesting(p, "block");
  if (!nesting) return false;
  p.start(NodeKind::BlockExpr);
  if (!parse_label_opt(p)) return false;
  if (p.eat_word("async"))
    p.eat_word("move");
  else if (!p.eat_word("unsafe"))
    p.eat_word("const");
  if (!p.at_open(Delimiter::Brace)) return p.error_expected("`{`");
  p.enter_group();
  if (!parse_inner_attrs_opt(p)) return false;
  while (!p.at_end())
    if (!parse_stmt(p)) return false;
  if (!p.leave_group()) return false;
  p.finish();
  return true;
}

bool parse_body_block(Parser& p) {
  if (!p.at_open(Delimiter::Brace)) return p.error_expected("`{`");
  return parse_block_expr(p);
}

// IfExpr: if a { }  if let Some(x) = y { } else if b { } else { }
bool parse_if_expr(Parser& p, StructLiterals) {
  p.start(NodeKind::IfExpr);
  p.bump();
  if (!parse_expr_no_struct(p) || !parse_body_block(p)) return false;
  if (p.eat_word("else") && !parse_else_branch(p)) return false;
  p.finish();
  return true;
}

// MatchExpr: match x { A => 1, _ => 2 }
bool parse_match_expr(Parser& p, StructLiterals) {
  Nesting nesting(p, "expression");
  if (!nesting) return false;
  p.start(NodeKind::MatchExpr);
  p.bump();
  if (!parse_expr_no_struct(p) || !parse_match_arms(p)) return false;
  p.finish();
  return true;
}

// LoopExpr: loop { }  'a: loop { }
bool parse_loop_expr(Parser& p, StructLiterals) {
  p.start(NodeKind::LoopExpr);
  if (!parse_label_opt(p)) return false;
  p.bump();
  if (!parse_body_block(p)) return false;
  p.finish();
  return true;
}

// WhileExpr: while a { }  'a: while let Some(x) = it.next() { }
bool parse_while_expr(Parser& p, StructLiterals) {
  p.start(NodeKind::WhileExpr);
  if (!parse_label_opt(p)) return false;
  p.bump();
  if (!parse_expr_no_struct(p) || !parse_body_block(p)) return false;
  p.finish();
  return true;
}

// ForExpr: for x in v { }  'a: for (i, x) in v.iter().enumerate() { }
bool parse_for_expr(Parser& p, StructLiterals) {
  p.start(NodeKind::ForExpr);
  if (!parse_label_opt(p)) return false;
  p.bump();
  if (!parse_pattern(p) || !p.expect_word("in", "`in`")) return false;
  if (!parse_expr_no_struct(p) || !parse_body_block(p)) return false;
  p.finish();
  return true;
}

// A labeled loop or block: 'a: loop { }  'a: while c { }  'a: for x in v { }  'a: { }
bool parse_labeled_expr(Parser& p, StructLiterals structs) {
  if (p.at_word("loop", 3)) return parse_loop_expr(p, structs);
  if (p.at_word("while", 3)) return parse_while_expr(p, structs);
  if (p.at_word("for", 3)) return parse_for_expr(p, structs);
  return parse_block_expr(p);
}

// LetExpr: let Some(x) = y   (a condition; `&&` and `||` after it join further conditions)
bool parse_let_expr(Parser& p, StructLiterals structs) {
  p.start(NodeKind::LetExpr);
  p.bump();
  if (!parse_pattern(p) || !p.expect_punct('=', "`=`")) return false;
  if (!parse_operand(p, ExprLevel::Compare, structs)) return false;
  p.finish();
  return true;
}

// BreakExpr: break  break 'a  break value  break 'a value
bool parse_break_expr(Parser& p, StructLiterals structs) {
  p.start(NodeKind::BreakExpr);
  p.bump();
  if (p.at_lifetime() && !p.parse_lifetime()) return false;
  if (at_expr_start(p, structs) && !parse_operand(p, ExprLevel::Assign, structs)) return false;
  p.finish();
  return true;
}

// ContinueExpr: continue  continue 'a
bool parse_continue_expr(Parser& p, StructLiterals) {
  p.start(NodeKind::ContinueExpr);
  p.bump();
  if (p.at_lifetime() && !p.parse_lifetime()) return false;
  p.finish();
  return true;
}

// ReturnExpr: return  return value
bool parse_return_expr(Parser& p, StructLiterals structs) {
  p.start(NodeKind::ReturnExpr);
  p.bump();
  if (at_expr_start(p, structs) && !parse_operand(p, ExprLevel::Assign, structs)) return false;
  p.finish();
  return true;
}

}  // namespace plome
