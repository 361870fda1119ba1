// The parser: recursive descent over one level of token trees at a time, building the syntax
// tree of syntax.h. Each grammar rule is a short function `bool parse_x(Parser&)` that appends
// the node it parsed to the node being built and returns false on the first error, which the
// Parser records in the invocation's Failure. The rules live one file per syntax area (parse_*.cc);
// expressions are skimmed as tokens rather than parsed.
#pragma once

#include "cursor.h"
#include "error.h"
#include "failure.h"
#include "str.h"
#include "syntax.h"
#include "traits.h"
#include "vec.h"

namespace plome {

// How deep rules may recurse (types in types, expressions in expressions, ...). The compiler
// itself hands over at least 1000 levels; beyond this limit the parser reports an error
// instead of overflowing the stack.
constexpr int kMaxNesting = 1536;

class Parser {
 public:
  // A parse error is recorded in `failure` as a rejection: the first one wins.
  Parser(Arena& arena, Cursor input, Failure& failure);

  Arena& arena() { return arena_; }

  // ---- Looking at the current level ----
  // The Parser's functions are defined out of line: the grammar calls them from hundreds of
  // places, and inlined there they cost a tenth of the core's compile time (every user's cold
  // build) to save a few percent of its run time; the rules of both halves of the build call
  // them, which would each compile a copy of their own.
  bool at_end() const;
  // The n-th token tree ahead at this level (a group is one), or nullptr.
  const Token* peek(size_t n = 0) const;
  bool at_punct(char c, size_t n = 0) const;
  // A run of punctuation written joint, such as "::", "->", "..=" (all but the last joint).
  bool at_op(Str op, size_t n = 0) const;
  // An identifier that is this word of keyword.def.
  bool at_keyword(Keyword word, size_t n = 0) const;
  // The Keyword of the n-th token tree ahead: None for a plain identifier, any other kind of
  // token and the end alike. What a rule switches on.
  Keyword keyword_at(size_t n = 0) const;
  // Any identifier token.
  bool at_ident(size_t n = 0) const;
  // A lifetime: `'` joint, then an identifier, or a `$lt:lifetime` fragment (an invisible group
  // holding just that), which the lookahead sees through.
  bool at_lifetime(size_t n = 0) const;
  // How many token trees the lifetime at n takes: 2 for `'a`, 1 for a fragment, 0 where no
  // lifetime stands.
  size_t lifetime_width(size_t n = 0) const;
  bool at_literal(size_t n = 0) const;
  bool at_open(Delimiter d, size_t n = 0) const;

  // ---- Building the tree ----
  void start(NodeKind kind);
  TreeBuilder::Checkpoint checkpoint() const;
  void start_at(TreeBuilder::Checkpoint at, NodeKind kind);
  const Node* finish();
  // Moves the current token (not a group) into the open node.
  void bump();
  // bump() n times (the tokens of a joint operator).
  void bump_n(size_t n);
  // Moves the current token tree, a whole group included, into the open node as raw tokens.
  void bump_tree();
  // bump() if the current token is the punctuation c / the keyword; says whether it did.
  bool eat_punct(char c);
  bool eat_op(Str op);
  bool eat_keyword(Keyword word);
  // As eat_*, but a mismatch is an error "expected <what>".
  bool expect_punct(char c, Str what);
  bool expect_keyword(Keyword word, Str what);
  bool expect_ident(Str what);
  // Parses a lifetime as a Lifetime node; a fragment's invisible delimiters go around it into
  // the open node.
  bool parse_lifetime();

  // ---- Groups ----
  // Moves the Open token into the open node and continues inside the group.
  void enter_group();
  // Requires the group's contents to be used up ("unexpected token" otherwise), then moves
  // the Close token into the open node and continues after the group.
  bool leave_group();

  // ---- Errors ----
  // Records the error (the first one wins) and returns false, so that rules can
  // `return p.error_expected("type");`. The message is copied only when it is recorded, so
  // that the many call sites pass a pointer and a length and build no string.
  bool error_at(const Token* token, Str message);
  bool error_here(Str message);
  // "expected <what>" here; at the end of the tokens, "unexpected end of input, expected <what>".
  bool error_expected(Str what);
  bool failed() const;

  // ---- Nesting ----
  // Runs `rule()` one level of recursion deeper; beyond kMaxNesting it records the error
  // "<what> nested too deeply" and returns false instead. The depth is put back by value on the
  // way out, not by a guard's destructor: when memory runs out the arena jumps out of the parse
  // past every frame, so nothing alive across an allocation may have a destructor to skip.
  template <class Rule>
  bool nested(Str what, Rule rule) {
    static_assert(trivially_destructible<Rule>, "the out-of-memory jump skips destructors");
    int outer = nesting_;
    if (!enter_nesting(what)) return false;
    bool ok = rule();
    nesting_ = outer;
    return ok;
  }

  const Cursor& scope() const;
  Cursor& scope();

 private:
  // One level deeper, or the error when that passes kMaxNesting.
  bool enter_nesting(Str what);
  const Token* error_token() const;

  Arena& arena_;
  TreeBuilder tree_;
  Vec<Cursor> scopes_;
  Failure& failure_;
  int nesting_ = 0;
};

static_assert(trivially_destructible<Parser>, "the out-of-memory jump skips destructors");

// ---- Grammar rules shared between the syntax areas ----
// Items (parse_item.cc)
bool parse_item(Parser& p);            // StructItem | EnumItem | UnionItem
bool parse_visibility_opt(Parser& p);  // Visibility, if present
// Attributes (parse_attr.cc)
bool parse_outer_attrs(Parser& p);     // Attr* (outer)
bool parse_attrs(Parser& p);           // Attr* (outer or inner)
// Generics (parse_generics.cc)
bool parse_generic_params(Parser& p);  // GenericParams
bool parse_generic_param(Parser& p);   // LifetimeParam | TypeParam | ConstParam
bool parse_where_clause_opt(Parser& p);
bool parse_where_predicate(Parser& p); // LifetimePredicate | TypePredicate
bool parse_for_binder(Parser& p);      // ForBinder
bool parse_type_bounds(Parser& p);     // TypeBounds (possibly empty)
// Paths (parse_path.cc)
enum class PathStyle { Type, Expr, Mod };  // Type: `<` starts arguments; Expr: only `::<`; Mod: none
bool parse_path(Parser& p, PathStyle style);       // Path
bool parse_qself_path(Parser& p, PathStyle style); // QSelf? Path, into the open node
bool parse_generic_args(Parser& p);                // GenericArgs
// Types (parse_type.cc)
bool parse_type(Parser& p);                 // any type, bare trait objects with `+` included
bool parse_type_no_bounds(Parser& p);       // a type where `+` may not follow (after `&`, `as`)
bool at_type_start(const Parser& p);
// Expressions (parse_expr.cc)
bool parse_expr(Parser& p);                 // ExprTokens, up to a `,` or `;` or the end of the group
bool parse_const_arg(Parser& p);            // ConstArg: literal, `-` literal, block, or a path

// Parses the whole stream with one rule, which must use up every token and make one node. On
// failure returns nullptr, the parse error recorded in `failure`.
[[nodiscard]] const Node* parse_all(Arena& arena, Cursor input, bool (*rule)(Parser&), Failure& failure);
// Parses the whole stream as one derive input.
[[nodiscard]] const Node* parse_derive_input(Arena& arena, Cursor input, Failure& failure);

}  // namespace plome
