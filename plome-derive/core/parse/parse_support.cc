// First-token sets and list shapes shared by the item, attribute, generics, path and type rules.
#include "parse_support.h"

#include "keywords.h"

namespace plome {

namespace {

// What may follow an element of a list in this group: the text after "expected ".
const char* closing_text(Delimiter delim) {
  switch (delim) {
    case Delimiter::Paren: return "`,` or `)`";
    case Delimiter::Brace: return "`,` or `}`";
    case Delimiter::Bracket: return "`,` or `]`";
    case Delimiter::None: break;
  }
  return "`,`";
}

// Whether an identifier that is this word of keyword.def can name something: a plain one, or a
// keyword only in some editions, but never `_`.
constexpr bool can_name(KeywordClass cls, Keyword word) {
  return word != Keyword::Underscore && (cls == KeywordClass::Reserved || cls == KeywordClass::Weak);
}

// can_name of every Keyword, by its number.
constexpr bool kCanName[] = {
    true,
#define PLOME_KEYWORD(Name, text, Class) can_name(KeywordClass::Class, Keyword::Name),
#include "keyword.def"
};

constexpr TokenSet names() {
  TokenSet set;
  for (size_t i = 0; i < sizeof(kCanName); ++i)
    if (kCanName[i]) set = set.words({static_cast<Keyword>(i)});
  return set;
}

// The identifiers that can name something (at_name).
constexpr TokenSet kNames = names();
// The identifiers that can be a segment of a type or expression path (at_path_segment).
constexpr TokenSet kPathSegments =
    kNames.words({Keyword::SelfValue, Keyword::SelfType, Keyword::Super, Keyword::Crate});

// A literal, `-`, a block or `true`/`false`: a const argument that cannot be a type.
constexpr TokenSet kConstArgFirst =
    TokenSet().literals().puncts("-").groups({Delimiter::Brace}).words({Keyword::True, Keyword::False});

// The first token of a bound whatever follows it (at_bound_start).
constexpr TokenSet kBoundFirst =
    kPathSegments.words({Keyword::For, Keyword::Const}).puncts("?~!").groups({Delimiter::Paren, Delimiter::None});

}  // namespace

bool at_name(const Parser& p, size_t n) { return kNames.contains(p.peek(n)); }

bool at_path_segment(const Parser& p, size_t n) { return kPathSegments.contains(p.peek(n)); }

bool at_path_start(const Parser& p, size_t n) { return at_path_segment(p, n) || p.at_op("::", n) || p.at_punct('<', n); }

bool at_none_group(const Parser& p, size_t n) { return p.at_open(Delimiter::None, n); }

bool at_bound_start(const Parser& p, size_t n) {
  const Token* t = p.peek(n);
  if (!t) return false;
  if (kBoundFirst.contains(*t)) return true;
  switch (t->punct()) {
    case '\'': return p.at_lifetime(n);
    case ':': return p.at_op("::", n);
  }
  return t->is(Keyword::Use) && p.at_punct('<', n + 1);
}

// For an invisible group (a `$n:expr` or `$n:literal` fragment) what is inside decides.
bool at_const_arg_start(const Parser& p) { return kConstArgFirst.contains(p.scope().through_invisible().peek()); }

bool expect_name(Parser& p) {
  if (!at_name(p)) return p.error_expected("identifier");
  p.bump();
  return true;
}

bool parse_angle_list(Parser& p, bool (*item)(Parser&)) {
  while (!p.at_punct('>')) {
    if (!item(p)) return false;
    if (!p.eat_punct(',') && !p.at_punct('>')) return p.error_expected("`,` or `>`");
  }
  p.bump();
  return true;
}

bool parse_comma_group(Parser& p, bool (*item)(Parser&)) {
  p.enter_group();
  while (!p.at_end()) {
    if (!item(p) || !expect_comma_or_group_end(p)) return false;
  }
  return p.leave_group();
}

bool expect_comma_or_group_end(Parser& p) {
  if (p.eat_punct(',') || p.at_end()) return true;
  return p.error_expected(closing_text(p.scope().end->delim));
}

bool parse_invisible_group(Parser& p, NodeKind kind, bool (*inner)(Parser&)) {
  p.start(kind);
  p.enter_group();
  if (!inner(p) || !p.leave_group()) return false;
  p.finish();
  return true;
}

}  // namespace plome
