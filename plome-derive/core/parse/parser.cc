// The parser's cursor, tree-building and error machinery; the grammar rules are in parse_*.cc.
#include "parser.h"

namespace plome {

Parser::Parser(Arena& arena, Cursor input, Failure& failure)
    : arena_(arena), tree_(arena), scopes_(arena), failure_(failure) {
  // This bottom scope is the whole input and is not a group, so error_token() takes a scope count
  // above 1 to mean that a closing delimiter exists.
  scopes_.push_back(input);
  // Every input token becomes one element of some node: room for them all from the start.
  tree_.reserve(static_cast<size_t>(input.end - input.pos));
}

const Token* Parser::peek(size_t n) const { return scope().peek(n); }

bool Parser::at_end() const { return scope().eof(); }

bool Parser::at_lifetime(size_t n) const { return lifetime_width(n) > 0; }

void Parser::start(NodeKind kind) { tree_.start(kind); }
TreeBuilder::Checkpoint Parser::checkpoint() const { return tree_.checkpoint(); }
void Parser::start_at(TreeBuilder::Checkpoint at, NodeKind kind) { tree_.start_at(at, kind); }
const Node* Parser::finish() { return tree_.finish(); }

bool Parser::failed() const { return failure_.failed(); }

const Cursor& Parser::scope() const { return scopes_.back(); }
Cursor& Parser::scope() { return scopes_.back(); }

bool Parser::at_punct(char c, size_t n) const {
  const Token* t = peek(n);
  return t && t->is_punct(c);
}

// Steps by one raw token and does nothing at the end of the level. On an Open token it would walk
// into the group without pushing a scope, so groups go through enter_group() or bump_tree().
void Parser::bump() {
  Cursor& c = scope();
  if (c.eof()) return;
  tree_.token(c.pos);
  ++c.pos;
}

bool Parser::eat_punct(char c) {
  if (!at_punct(c)) return false;
  bump();
  return true;
}

bool Parser::at_keyword(Keyword word, size_t n) const {
  const Token* t = peek(n);
  return t && t->is(word);
}

bool Parser::at_ident(size_t n) const {
  const Token* t = peek(n);
  return t && t->is_ident();
}

bool Parser::at_literal(size_t n) const {
  const Token* t = peek(n);
  return t && t->is_literal();
}

bool Parser::at_open(Delimiter d, size_t n) const {
  const Token* t = peek(n);
  return t && t->is_open(d);
}

Keyword Parser::keyword_at(size_t n) const {
  const Token* t = peek(n);
  return t ? t->keyword() : Keyword::None;
}

bool Parser::eat_keyword(Keyword word) {
  if (!at_keyword(word)) return false;
  bump();
  return true;
}

// The last token's jointness is not checked, so ".." also matches the start of "..="; a caller
// that tells them apart has to test the longer operator first.
bool Parser::at_op(Str op, size_t n) const {
  for (size_t i = 0; i < op.size(); ++i) {
    const Token* t = peek(n + i);
    if (!t || !t->is_punct(op[i])) return false;
    if (i + 1 < op.size() && !t->joint()) return false;
  }
  return true;
}

namespace {

bool at_plain_lifetime(Cursor c) {
  const Token* apostrophe = c.peek();
  const Token* ident = c.peek(1);
  return apostrophe && apostrophe->is_punct('\'') && apostrophe->joint() && ident && ident->is_ident();
}

}  // namespace

size_t Parser::lifetime_width(size_t n) const {
  const Token* t = peek(n);
  if (!t) return 0;
  if (t->is_punct('\'')) return at_plain_lifetime(Cursor{t, scope().end}) ? 2 : 0;
  if (!t->is_open(Delimiter::None)) return 0;
  // The fragment counts only if the group holds exactly the two tokens of a lifetime; a third
  // token tree inside makes the width 0.
  Cursor inside = Cursor::inside(*t);
  return at_plain_lifetime(inside) && !inside.peek(2) ? 1 : 0;
}

void Parser::bump_n(size_t n) {
  for (size_t i = 0; i < n; ++i) bump();
}

void Parser::bump_tree() {
  Cursor& c = scope();
  if (c.eof()) return;
  Cursor after = c.next();
  // Tokens are appended flat, delimiters included: `(a)` adds three tokens to the open node and
  // opens no node of its own.
  for (const Token* t = c.pos; t != after.pos; ++t) tree_.token(t);
  c = after;
}

bool Parser::eat_op(Str op) {
  if (!at_op(op)) return false;
  bump_n(op.size());
  return true;
}

bool Parser::expect_punct(char c, Str what) { return eat_punct(c) || error_expected(what); }

bool Parser::expect_keyword(Keyword word, Str what) { return eat_keyword(word) || error_expected(what); }

bool Parser::expect_ident(Str what) {
  if (!at_ident()) return error_expected(what);
  bump();
  return true;
}

// Lifetime: 'a  'static  '_  'r#a
bool Parser::parse_lifetime() {
  size_t width = lifetime_width();
  if (width == 0) return error_expected("lifetime");
  // Width 1 guarantees a plain lifetime inside the group, so the inner call sees width 2 and the
  // recursion stops after one step.
  if (width == 1) {
    enter_group();
    return parse_lifetime() && leave_group();
  }
  start(NodeKind::Lifetime);
  bump_n(2);
  finish();
  return true;
}

void Parser::enter_group() {
  Cursor& c = scope();
  tree_.token(c.pos);
  Cursor inner = Cursor::inside(*c.pos);
  // The outer cursor moves past the group before push_back, which may reallocate scopes_ and leave
  // `c` dangling. leave_group() then only has to pop.
  c = c.next();
  scopes_.push_back(inner);
}

bool Parser::leave_group() {
  // Copied because pop_back() removes the scope, while its end, the group's Close token, is still
  // needed for the tree.
  const Cursor inner = scope();
  if (!inner.eof()) return error_here("unexpected token");
  scopes_.pop_back();
  tree_.token(inner.end);
  return true;
}

// Returns false even when an earlier error is kept, which lets expect_* chain it with `||`. A null
// token places the error at the call site.
bool Parser::error_at(const Token* token, Str message) {
  if (!failed()) failure_.reject(Error::at(arena_, token ? token->span : kCallSite, arena_.copy_text(message)));
  return false;
}

// At the end of a group, an error points at the group (its closing delimiter); at the end of
// the whole input, at the derive's call site.
const Token* Parser::error_token() const {
  const Cursor& c = scope();
  return c.eof() ? (scopes_.size() > 1 ? c.end : nullptr) : c.pos;
}

bool Parser::error_here(Str message) {
  if (failed()) return false;
  return error_at(error_token(), message);
}

bool Parser::error_expected(Str what) {
  // Leaves early so that no message is built in the arena once an error is recorded; the same
  // holds in enter_nesting().
  if (failed()) return false;
  Str prefix = scope().eof() ? "unexpected end of input, expected " : "expected ";
  return error_at(error_token(), arena_.concat({prefix, what}));
}

bool Parser::enter_nesting(Str what) {
  // Depth 1535 may still go to 1536; at 1536 the call fails and leaves nesting_ unchanged. On
  // success nested() restores the old value.
  if (nesting_ < kMaxNesting) {
    ++nesting_;
    return true;
  }
  if (failed()) return false;
  return error_here(arena_.concat({what, " nested too deeply"}));
}

const Node* parse_all(Arena& arena, Cursor input, bool (*rule)(Parser&), Failure& failure) {
  Parser p(arena, input, failure);
  // A wrapper node collects what the rule appends; it is dropped again.
  p.start(NodeKind::TokenTrees);
  bool ok = rule(p) && (p.at_end() || p.error_here("unexpected token"));
  // A failed rule returns without finishing its nodes, so this may close one of those instead of
  // the wrapper; the result is read only when ok is true.
  const Node* wrapper = p.finish();
  // Rejects a rule that succeeded but appended nothing, several children or a bare token.
  if (ok && wrapper->count == 1 && wrapper->children[0].node) return wrapper->children[0].node;
  if (ok) p.error_expected("one syntax node");
  return nullptr;
}

const Node* parse_derive_input(Arena& arena, Cursor input, Failure& failure) {
  return parse_all(arena, input, parse_item, failure);
}

}  // namespace plome
