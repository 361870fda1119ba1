// The attribute grammar: outer `#[...]` and inner `#![...]` attributes, a path and arguments
// kept as written. Doc comments reach a derive as `#[doc = "..."]` and need nothing of their own.
#include "parse_support.h"

namespace plome {

namespace {

bool at_outer_attr(const Parser& p) { return p.at_punct('#') && p.at_open(Delimiter::Bracket, 1); }

bool at_inner_attr(const Parser& p) {
  return p.at_punct('#') && p.at_punct('!', 1) && p.at_open(Delimiter::Bracket, 2);
}

// The arguments after the path, kept unparsed: (a, b)  [a]  { a }  = "value"
bool parse_attr_args_opt(Parser& p) {
  const Token* t = p.peek();
  if (!t) return true;
  if (t->is_open() && t->delim != Delimiter::None) {
    p.start(NodeKind::TokenTrees);
    p.bump_tree();
    p.finish();
    return true;
  }
  if (!p.eat_punct('=')) return true;
  if (p.at_end()) return p.error_expected("value");
  p.start(NodeKind::TokenTrees);
  while (!p.at_end()) p.bump_tree();
  p.finish();
  return true;
}

// The inside of the brackets: path args   (or an invisible group around them, `#[$m]` with
// `$m:meta`)
bool parse_attr_contents(Parser& p) {
  bool grouped = at_none_group(p) && !p.peek(1);
  if (grouped) p.enter_group();
  if (!parse_path(p, PathStyle::Mod) || !parse_attr_args_opt(p)) return false;
  return !grouped || p.leave_group();
}

// Attr: #[inline]  #[doc = "text"]  #[cfg(test)]  #[serde::rename("a")]  #[unsafe(no_mangle)]  #![allow(x)]
bool parse_attr(Parser& p) {
  p.start(NodeKind::Attr);
  p.bump();
  p.eat_punct('!');
  p.enter_group();
  if (!parse_attr_contents(p) || !p.leave_group()) return false;
  p.finish();
  return true;
}

}  // namespace

bool parse_outer_attrs(Parser& p) {
  while (at_outer_attr(p))
    if (!parse_attr(p)) return false;
  return true;
}

bool parse_attrs(Parser& p) {
  while (at_outer_attr(p) || at_inner_attr(p))
    if (!parse_attr(p)) return false;
  return true;
}

}  // namespace plome
