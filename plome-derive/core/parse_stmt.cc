// Statements: `let` with its optional type, initializer and `else` block, expression
// statements, empty statements, and items inside blocks, which are kept as written.
#include "expr_grammar.h"

namespace plome {

namespace {

// A simple path and `!` and a brace group at index n: m! { }  a::m! { }
bool at_brace_macro(const Parser& p, size_t n) {
  if (p.at_op("::", n)) n += 2;
  while (at_path_segment(p, n) && p.at_op("::", n + 1)) n += 3;
  return at_path_segment(p, n) && p.at_punct('!', n + 1) && p.at_open(Delimiter::Brace, n + 2);
}

// After `const` at index n: an item (const X: u8 = 1;  const fn f() {}), not a block or closure.
bool at_const_item(const Parser& p, size_t n) {
  if (p.at_word("fn", n + 1) || p.at_word("unsafe", n + 1) || p.at_word("extern", n + 1)) return true;
  if (p.at_word("async", n + 1)) return p.at_word("fn", n + 2) || p.at_word("unsafe", n + 2);
  return (at_name(p, n + 1) || p.at_word("_", n + 1)) && p.at_punct(':', n + 2);
}

// The first token of an item inside a block, at index n (after its attributes).
bool at_item_start(const Parser& p, size_t n) {
  static constexpr Str kItemWords[] = {"fn",   "struct", "enum", "impl",   "trait",
                                                    "type", "use",    "mod",  "extern", "pub"};
  for (Str word : kItemWords)
    if (p.at_word(word, n)) return true;
  if (p.at_word("const", n)) return at_const_item(p, n);
  if (p.at_word("static", n)) return p.at_word("mut", n + 1) || (at_name(p, n + 1) && p.at_punct(':', n + 2));
  if (p.at_word("unsafe", n)) return !p.at_open(Delimiter::Brace, n + 1);
  if (p.at_word("async", n)) return p.at_word("fn", n + 1) || p.at_word("unsafe", n + 1);
  if (p.at_word("union", n) || p.at_word("macro", n)) return at_name(p, n + 1);
  if (p.at_word("auto", n)) return p.at_word("trait", n + 1);
  return p.at_word("macro_rules", n) && p.at_punct('!', n + 1) && at_name(p, n + 2);
}

// Whether the item at index n ends only with `;` (use, type, static, const X, extern crate),
// even after a brace group (`use a::{b, c};`, `const S: T = T { a: 1 };`).
bool at_semicolon_item(const Parser& p, size_t n) {
  if (p.at_word("pub", n)) n += p.at_open(Delimiter::Paren, n + 1) ? 2 : 1;
  if (p.at_word("use", n) || p.at_word("type", n) || p.at_word("static", n)) return true;
  if (p.at_word("extern", n)) return p.at_word("crate", n + 1);
  return p.at_word("const", n) && !p.at_word("fn", n + 1) && !p.at_word("unsafe", n + 1) &&
         !p.at_word("async", n + 1) && !p.at_word("extern", n + 1);
}

// Follows the angle brackets around generics at the item's own level, so that a const
// argument in braces (`impl Tr<{ N }> for S {}`) is not taken for the item's body. The `>` of
// `->` and `=>` closes nothing.
void track_angles(const Token& t, const Token* before, int* open) {
  bool arrow = before && before->joint() && (before->is_punct('-') || before->is_punct('='));
  if (t.is_punct('<'))
    ++*open;
  else if (t.is_punct('>') && !arrow && *open > 0)
    --*open;
}

// ItemStmt: fn f() {}  struct S(u8);  use a::{b, c};  #[derive(Clone)] struct T { a: u8 }
// The item ends with a `;` at its level or, for items with a body, with its brace group.
bool parse_item_stmt(Parser& p, size_t attrs_end) {
  bool body_ends_it = !at_semicolon_item(p, attrs_end);
  p.start(NodeKind::ItemStmt);
  p.start(NodeKind::TokenTrees);
  int angles = 0;
  const Token* before = nullptr;
  while (const Token* t = p.peek()) {
    bool last = t->is_punct(';') || (body_ends_it && angles == 0 && t->is_open(Delimiter::Brace));
    track_angles(*t, before, &angles);
    before = t;
    p.bump_tree();
    if (last) {
      p.finish();
      p.finish();
      return true;
    }
  }
  return p.error_expected(body_ends_it ? "`{` or `;`" : "`;`");
}

// LetStmt: let x;  let (a, b): (u8, u8) = t;  let Some(x) = y else { return };
bool parse_let_stmt(Parser& p) {
  p.start(NodeKind::LetStmt);
  if (!parse_outer_attrs(p)) return false;
  p.bump();
  if (!parse_pattern(p)) return false;
  if (p.at_punct(':') && !p.at_op("::")) {
    p.bump();
    if (!parse_type(p)) return false;
  }
  // The initializer counts no level of its own: the enclosing block counted one.
  if (p.eat_punct('=')) {
    if (!parse_operand_uncounted(p, ExprLevel::Assign, StructLiterals::Allowed)) return false;
    if (p.eat_word("else") && !parse_body_block(p)) return false;
  }
  if (!p.expect_punct(';', "`;`")) return false;
  p.finish();
  return true;
}

// ExprStmt: x += 1;  if a {} else {}  m! { }  and, without `;`, the value that ends a block.
bool parse_expr_stmt(Parser& p) {
  p.start(NodeKind::ExprStmt);
  StmtExprEnd end = parse_stmt_expr(p);
  if (end == StmtExprEnd::Failed) return false;
  if (!p.eat_punct(';') && end == StmtExprEnd::Plain && !p.at_end()) return p.error_expected("`;`");
  p.finish();
  return true;
}

// EmptyStmt: ;
bool parse_empty_stmt(Parser& p) {
  p.start(NodeKind::EmptyStmt);
  p.bump();
  p.finish();
  return true;
}

}  // namespace

size_t skip_outer_attrs(const Parser& p, size_t n) {
  while (p.at_punct('#', n) && p.at_open(Delimiter::Bracket, n + 1)) n += 2;
  return n;
}

bool at_label(const Parser& p, size_t n) { return p.at_lifetime(n) && p.at_punct(':', n + 2) && !p.at_op("::", n + 2); }

bool at_block_like(const Parser& p, size_t n) {
  const Token* t = p.peek(n);
  if (!t) return false;
  if (t->is_open(Delimiter::Brace)) return true;
  if (at_label(p, n)) return true;
  if (t->is_ident("unsafe") || t->is_ident("const")) return p.at_open(Delimiter::Brace, n + 1);
  if (t->is_ident("for")) return !p.at_punct('<', n + 1);
  if (t->is_ident("if") || t->is_ident("match") || t->is_ident("loop") || t->is_ident("while")) return true;
  return at_brace_macro(p, n);
}

// Stmt: ;  let x = 1;  fn f() {}  x + 1;  if a { b } else { c }  m! { }
bool parse_stmt(Parser& p) {
  size_t attrs_end = skip_outer_attrs(p, 0);
  if (attrs_end == 0 && p.at_punct(';')) return parse_empty_stmt(p);
  if (p.at_word("let", attrs_end)) return parse_let_stmt(p);
  if (at_item_start(p, attrs_end)) return parse_item_stmt(p, attrs_end);
  return parse_expr_stmt(p);
}

}  // namespace plome
