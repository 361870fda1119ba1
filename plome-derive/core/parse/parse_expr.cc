// Expressions kept as their tokens. The derive copies the expressions an item holds (array
// lengths, discriminants, const arguments and defaults) and reads nothing inside them but what
// the walk and the lifetime folder read: lifetimes, `for<..>` binders and types. So instead of a
// grammar, the skimmer moves over balanced token trees, finds where the expression ends, and
// builds nodes only for those: every lifetime (labels and `break 'a` included), the binder of a
// closure, and, through the type grammar, every type an expression can name (generic arguments
// after `::`, qualified paths, the type of a cast, a closure's parameter and return types, the
// type of a `let`). Macro bodies, attributes and items inside blocks stay tokens, as the walk
// does not enter them. Every group counts one level of nesting; a run of tokens at one level is
// a loop, however long.
#include "keywords.h"
#include "parse_support.h"

namespace plome {

namespace {

// A single `:` (not `::`): before the type of a closure parameter or of a `let`.
bool at_type_colon(const Parser& p) { return p.at_punct(':') && !p.at_op("::"); }

// ---- Items inside blocks, kept as written ----

// The words that always begin an item.
constexpr TokenSet kItemWords = TokenSet().words({Keyword::Fn, Keyword::Struct, Keyword::Enum, Keyword::Impl,
                                                 Keyword::Trait, Keyword::Type, Keyword::Use, Keyword::Mod,
                                                 Keyword::Extern, Keyword::Pub});
// What may follow `const` in a function item: const fn  const unsafe fn  const extern "C" fn
constexpr TokenSet kAfterConstFn = TokenSet().words({Keyword::Fn, Keyword::Unsafe, Keyword::Extern});
// What may follow `async` in a function item: async fn  async unsafe fn
constexpr TokenSet kAfterAsyncFn = TokenSet().words({Keyword::Fn, Keyword::Unsafe});

// After `const` at index n: an item (const X: u8 = 1;  const fn f() {}), not a block or closure.
bool at_const_item(const Parser& p, size_t n) {
  const Token* next = p.peek(n + 1);
  if (kAfterConstFn.contains(next)) return true;
  if (p.at_keyword(Keyword::Async, n + 1)) return kAfterAsyncFn.contains(p.peek(n + 2));
  return (at_name(p, n + 1) || (next && next->is(Keyword::Underscore))) && p.at_punct(':', n + 2);
}

// The first token of an item inside a block, at index n (after its attributes).
bool at_item_start(const Parser& p, size_t n) {
  if (kItemWords.contains(p.peek(n))) return true;
  switch (p.keyword_at(n)) {
    case Keyword::Const: return at_const_item(p, n);
    case Keyword::Static: return p.at_keyword(Keyword::Mut, n + 1) || (at_name(p, n + 1) && p.at_punct(':', n + 2));
    case Keyword::Unsafe: return !p.at_open(Delimiter::Brace, n + 1);
    case Keyword::Async: return kAfterAsyncFn.contains(p.peek(n + 1));
    case Keyword::Union:
    case Keyword::Macro: return at_name(p, n + 1);
    case Keyword::Auto: return p.at_keyword(Keyword::Trait, n + 1);
    case Keyword::MacroRules: return p.at_punct('!', n + 1) && at_name(p, n + 2);
    default: return false;
  }
}

// Whether the item at index n ends only with `;` (use, type, static, const X, extern crate),
// even after a brace group (`use a::{b, c};`, `const S: T = T { a: 1 };`).
bool at_semicolon_item(const Parser& p, size_t n) {
  if (p.at_keyword(Keyword::Pub, n)) n += p.at_open(Delimiter::Paren, n + 1) ? 2 : 1;
  switch (p.keyword_at(n)) {
    case Keyword::Use:
    case Keyword::Type:
    case Keyword::Static: return true;
    case Keyword::Extern: return p.at_keyword(Keyword::Crate, n + 1);
    case Keyword::Const: return !kAfterConstFn.contains(p.peek(n + 1)) && !p.at_keyword(Keyword::Async, n + 1);
    default: return false;
  }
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

// An item inside a block, attributes included: fn f() {}  struct S(u8);  use a::{b, c};
// It ends with a `;` at its level or, for items with a body, with its brace group.
bool skip_item(Parser& p, size_t attrs_end) {
  bool body_ends_it = !at_semicolon_item(p, attrs_end);
  int angles = 0;
  const Token* before = nullptr;
  while (const Token* t = p.peek()) {
    bool last = t->is_punct(';') || (body_ends_it && angles == 0 && t->is_open(Delimiter::Brace));
    track_angles(*t, before, &angles);
    before = t;
    p.bump_tree();
    if (last) return true;
  }
  return p.error_expected(body_ends_it ? "`{` or `;`" : "`;`");
}

size_t skip_outer_attrs(const Parser& p, size_t n) {
  while (p.at_punct('#', n) && p.at_open(Delimiter::Bracket, n + 1)) n += 2;
  return n;
}

// ---- The skimmer ----

// Where the tokens of one level stop: at the end of their group, or also at a `,` or `;` there
// (a discriminant ends at the comma before the next variant).
enum class Stop : uint8_t { AtGroupEnd, AtSeparator };

// What the token trees met so far at one level say about the next one.
struct Level {
  bool in_block = false;      // a brace group: statements, and items among them
  bool stmt_start = false;    // at the start of a statement: an item may begin here
  bool after_operand = false; // a `<` or `|` now is an operator; otherwise it begins a path or closure
  bool in_let = false;        // in the pattern of a `let`: a single `:` begins its type
};

// Words after which an operand is complete: names, literals-as-words and path keywords. The
// other keywords (`return`, `in`, `move`, `if`, ...) and `async` leave an operand to come.
bool ends_operand(const Token& word) {
  switch (word.keyword()) {
    case Keyword::Async: return false;
    case Keyword::True:
    case Keyword::False: return true;
    default: return !is_strict_keyword(word.keyword()) || is_path_keyword(word.keyword());
  }
}

bool skim_level(Parser& p, Stop stop, bool in_block);
bool step(Parser& p, Level& level);

// A group with what it holds: ( .. )  [ .. ]  { .. }  and an invisible group.
bool skim_group(Parser& p) {
  bool block = p.at_open(Delimiter::Brace);
  return p.nested(block ? "block" : "expression", [&] {
    p.enter_group();
    return skim_level(p, Stop::AtGroupEnd, block) && p.leave_group();
  });
}

// After a `#`: the rest of an attribute, `[..]` or `![..]`.
bool at_attr_group(const Parser& p) {
  return p.at_open(Delimiter::Bracket, 1) || (p.at_punct('!', 1) && p.at_open(Delimiter::Bracket, 2));
}

// Attributes stay tokens: #[a]  #![a]
void skip_attr(Parser& p) {
  p.bump();
  p.eat_punct('!');
  p.bump_tree();
}

// A closure's parameters: |a, (b, c): (u8, u8), d: &'a u8|  (`||` is taken by the caller).
// The patterns are skimmed; a single `:` begins a parameter's type.
bool skim_closure_params(Parser& p) {
  p.bump();
  Level level;
  while (!p.at_punct('|')) {
    if (p.at_end()) return p.error_expected("`,` or `|`");
    if (at_type_colon(p)) {
      p.bump();
      if (!parse_type(p)) return false;
      level.after_operand = true;
      continue;
    }
    if (!step(p, level)) return false;
  }
  p.bump();
  return true;
}

// The `<` or `|` at the cursor: an operator after an operand (a < b  a | b  a || b  a <<= b),
// else the start of a qualified path (<T as Tr>::f) or of a closure (|x| x  || x).
bool skim_angle_or_bar(Parser& p, Level& level) {
  char c = p.peek()->punct();
  if (level.after_operand) {
    // The operator with the rest of its joint run: << <= <<= || |=
    const Token* last = p.peek();
    p.bump();
    while (last->joint() && (p.at_punct(c) || p.at_punct('='))) {
      last = p.peek();
      p.bump();
    }
    level.after_operand = false;
    return true;
  }
  level.after_operand = c == '<';
  if (c == '<') return parse_qself_path(p, PathStyle::Expr);
  if (p.at_op("||")) {
    p.bump_n(2);
    return true;
  }
  return skim_closure_params(p);
}

bool step_punct(Parser& p, Level& level) {
  if (p.at_lifetime()) {
    level.after_operand = true;
    return p.parse_lifetime();
  }
  const Token& t = *p.peek();
  if (t.is_punct('#') && at_attr_group(p)) {
    skip_attr(p);
    return true;
  }
  if (p.at_op("::")) {
    p.bump_n(2);
    level.after_operand = true;
    return !p.at_punct('<') || parse_generic_args(p);
  }
  if (p.at_op("->")) {
    level.after_operand = false;
    return parse_return_type(p);
  }
  if (t.is_punct('<') || t.is_punct('|')) return skim_angle_or_bar(p, level);
  if (level.in_let && (t.is_punct('=') || t.is_punct(';'))) level.in_let = false;
  if (level.in_let && at_type_colon(p)) {
    p.bump();
    level.in_let = false;
    level.after_operand = true;
    return parse_type(p);
  }
  level.after_operand = t.is_punct('?');
  level.stmt_start = level.in_block && t.is_punct(';');
  p.bump();
  return true;
}

bool step_word(Parser& p, Level& level) {
  const Token& t = *p.peek();
  if (t.is(Keyword::For) && p.at_punct('<', 1)) {
    level.after_operand = false;
    return parse_for_binder(p);
  }
  if (t.is(Keyword::As)) {
    p.bump();
    level.after_operand = true;
    return parse_type_no_bounds(p);
  }
  // A macro call's body stays tokens: m!(..)  a::m![..]  m! { .. }
  const Token* body = p.at_punct('!', 1) ? p.peek(2) : nullptr;
  if (body && body->is_open() && body->delim != Delimiter::None && at_name(p)) {
    p.bump_n(2);
    p.bump_tree();
    level.after_operand = true;
    level.stmt_start = level.in_block && body->delim == Delimiter::Brace;
    return true;
  }
  if (t.is(Keyword::Let)) level.in_let = true;
  level.after_operand = ends_operand(t);
  p.bump();
  return true;
}

// One token tree, or one construct that begins with it.
bool step(Parser& p, Level& level) {
  const Token& t = *p.peek();
  switch (t.kind) {
    case TokenKind::Open: {
      bool brace = t.delim == Delimiter::Brace;
      if (!skim_group(p)) return false;
      level.after_operand = true;
      level.stmt_start = level.in_block && brace;
      return true;
    }
    case TokenKind::Ident:
      level.stmt_start = false;
      return step_word(p, level);
    case TokenKind::Punct:
      level.stmt_start = false;
      return step_punct(p, level);
    case TokenKind::Literal:
    case TokenKind::Close:
      break;
  }
  level.stmt_start = false;
  level.after_operand = true;
  p.bump();
  return true;
}

bool skim_level(Parser& p, Stop stop, bool in_block) {
  Level level;
  level.in_block = in_block;
  level.stmt_start = in_block;
  while (!p.at_end()) {
    if (stop == Stop::AtSeparator && (p.at_punct(',') || p.at_punct(';'))) return true;
    if (level.stmt_start) {
      size_t attrs_end = skip_outer_attrs(p, 0);
      if (at_item_start(p, attrs_end)) {
        if (!skip_item(p, attrs_end)) return false;
        continue;
      }
    }
    if (!step(p, level)) return false;
  }
  return true;
}

}  // namespace

// ExprTokens: 1  N * 2  foo::<u8, u16>()  x as Foo<u8, u16>  { N }  for<'x> |v: &'x u8| *v
bool parse_expr(Parser& p) {
  return p.nested("expression", [&] {
    if (p.at_end() || p.at_punct(',') || p.at_punct(';')) return p.error_expected("expression");
    p.start(NodeKind::ExprTokens);
    if (!skim_level(p, Stop::AtSeparator, false)) return false;
    p.finish();
    return true;
  });
}

// ConstArg: 3  -1  true  { N + 1 }  N  <T as Tr>::N  ⟦$n⟧
bool parse_const_arg(Parser& p) {
  p.start(NodeKind::ConstArg);
  if (p.at_literal() || p.at_keyword(Keyword::True) || p.at_keyword(Keyword::False)) {
    p.bump();
  } else if (p.at_punct('-')) {
    p.bump();
    if (!p.at_literal()) return p.error_expected("literal");
    p.bump();
  } else if (p.at_open(Delimiter::Brace) || at_none_group(p)) {
    if (!skim_group(p)) return false;
  } else if (!at_path_start(p)) {
    return p.error_expected("const argument");
  } else if (!parse_qself_path(p, PathStyle::Expr)) {
    return false;
  }
  p.finish();
  return true;
}

}  // namespace plome
