// What the expression, statement and pattern grammars share: binding strength of operators,
// the struct-literal restriction of conditions, statement-position expressions and the
// lookahead that tells a block-like expression, a label or an item from the rest. Only
// parse_expr*.cc, parse_stmt.cc and parse_pat.cc include this.
#pragma once

#include <stdint.h>

#include "parse_support.h"

namespace plome {

using Checkpoint = TreeBuilder::Checkpoint;

// How tightly an operator binds, weakest first (the language's precedence table).
enum class ExprLevel : uint8_t {
  None,      // not an operator
  Assign,    // = += -= ... (right to left)
  Range,     // .. ..= (no chaining)
  Or,        // ||
  And,       // &&
  Compare,   // == != < > <= >= (no chaining)
  BitOr,     // |
  BitXor,    // ^
  BitAnd,    // &
  Shift,     // << >>
  Sum,       // + -
  Product,   // * / %
  Cast,      // as
};

constexpr ExprLevel tighter(ExprLevel level) { return static_cast<ExprLevel>(static_cast<uint8_t>(level) + 1); }

// A condition or scrutinee (`if x == S {}`) may not hold a struct literal outside of groups:
// the brace group after a path is the block.
enum class StructLiterals : uint8_t { Allowed, Forbidden };

// ---- Expressions (parse_expr.cc) ----
// An operand whose operators bind at least as tightly as `min`; counts one level of nesting.
bool parse_operand(Parser& p, ExprLevel min, StructLiterals structs);
// As parse_operand without counting a level: for statements, whose block already counted one.
bool parse_operand_uncounted(Parser& p, ExprLevel min, StructLiterals structs);

// How an expression in statement position ended.
enum class StmtExprEnd : uint8_t {
  Failed,
  Plain,      // needs a `;` (or `,` in a match) unless it ends the block
  BlockLike,  // `if`, `match`, a loop, a block or `m! {}`: ends the statement by itself
};
// The expression of an expression statement or of a match arm. A block-like expression ends
// it (`{ a } - 1` is two statements) unless a method call, field or `?` follows.
StmtExprEnd parse_stmt_expr(Parser& p);

// ---- Primary expressions (parse_expr_atom.cc) ----
// Literals, paths, struct literals, macro calls, groups, closures, blocks, control flow.
bool parse_primary_expr(Parser& p, StructLiterals structs);
// ArgList: (a, b)
bool parse_arg_list(Parser& p);
// `!` and a delimited group: what follows the path of a macro call.
bool at_macro_bang(const Parser& p);
// MacroCall around the path in the tree at `at`: m!(a)  a::m![b]  m! { c }
bool parse_macro_call_rest(Parser& p, Checkpoint at);
// The items of a parenthesis group already entered: () (a) (a,) (a, b). Sets *tuple unless it
// is the one item of a parenthesised expression or pattern.
bool parse_tuple_items(Parser& p, bool (*item)(Parser&), bool* tuple);
// Whether the current token can begin an expression (for the optional operand of `return`,
// `break` and `..`); a brace group cannot where struct literals are forbidden.
bool at_expr_start(const Parser& p, StructLiterals structs);

// ---- Blocks and control flow (parse_expr_flow.cc) ----
// A brace block that must follow here (`if c {`): "expected `{`" otherwise.
bool parse_body_block(Parser& p);
bool parse_if_expr(Parser& p, StructLiterals structs);
bool parse_match_expr(Parser& p, StructLiterals structs);
bool parse_loop_expr(Parser& p, StructLiterals structs);
bool parse_while_expr(Parser& p, StructLiterals structs);
bool parse_for_expr(Parser& p, StructLiterals structs);
bool parse_labeled_expr(Parser& p, StructLiterals structs);
bool parse_let_expr(Parser& p, StructLiterals structs);
bool parse_break_expr(Parser& p, StructLiterals structs);
bool parse_continue_expr(Parser& p, StructLiterals structs);
bool parse_return_expr(Parser& p, StructLiterals structs);

// ---- Lookahead (parse_stmt.cc) ----
// The index of the first token tree after the outer attributes that begin at index n.
size_t skip_outer_attrs(const Parser& p, size_t n);
// A label `'a:` at index n.
bool at_label(const Parser& p, size_t n = 0);
// A block-like expression at index n: `{`, `unsafe {`, `const {`, `if`, `match`, `loop`,
// `while`, `for`, a labeled loop or block, or a macro call with braces.
bool at_block_like(const Parser& p, size_t n);

}  // namespace plome
