/*
 * Checks a syntax tree against the layouts of syntax_kind.def, which work like small regular
 * expressions over a node's children. LayoutReader parses each layout text once into a Pattern,
 * and Matcher runs the pattern of a node's kind over its children by tracking sets of positions.
 * check_node puts simpler checks in front of that match, and their order matters: matching and
 * messages both rely on each child holding exactly one token or node. verify walks the tree and
 * returns the first problem as text, or an empty string.
 */
#include "syntax_verify.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "keywords.h"
#include "syntax_dump.h"

namespace plome {

namespace {

// Indexed by NodeKind like the names in kind_name, so the enum has to keep the order of
// syntax_kind.def.
constexpr const char* kLayouts[] = {
#define PLOME_NODE(Name, Layout) Layout,
#include "syntax_kind.def"
};

// What one child must be.
struct Atom {
  // Kind asks for one node kind, held in `kind`, while Type, GenericParam, WherePredicate and
  // ExprPart each stand for a fixed set that fits spells out.
  enum class Test : uint8_t { Word, Punct, Open, Close, Name, Literal, AnyToken, Kind, Type, GenericParam,
                              WherePredicate, ExprPart };
  Test test = Test::AnyToken;
  Str word;                            // Word
  char punct = 0;                      // Punct
  Delimiter delim = Delimiter::Paren;  // Open, Close
  NodeKind kind = NodeKind::TokenTrees;  // Kind
};

// A layout read into a tree: an atom, or an operator over its parts.
struct Pattern {
  // Opt, Star and Plus have exactly one part, which Matcher reads as parts[0]. The default, a Seq
  // without parts, is what the reader hands back after an error.
  enum class Op : uint8_t { Atom, Seq, Alt, Opt, Star, Plus };
  Op op = Op::Seq;
  Atom atom;
  std::vector<Pattern> parts;
};

Pattern atom_pattern(Atom atom) {
  Pattern p;
  p.op = Pattern::Op::Atom;
  p.atom = atom;
  return p;
}

Pattern of_parts(Pattern::Op op, std::vector<Pattern> parts) {
  Pattern p;
  p.op = op;
  p.parts = std::move(parts);
  return p;
}

// Holds only while the type kinds stand in one unbroken run of the enum, from PathType to
// MacroCall. A type kind placed outside it would be refused wherever a layout says Type.
bool is_type(NodeKind kind) { return kind >= NodeKind::PathType && kind <= NodeKind::MacroCall; }

// The nodes an expression holds among its tokens (syntax_kind.def, ExprTokens).
bool is_expr_node(NodeKind kind) {
  switch (kind) {
    case NodeKind::Lifetime:
    case NodeKind::ForBinder:
    case NodeKind::GenericArgs:
    case NodeKind::QSelf:
    case NodeKind::Path:
    case NodeKind::ReturnType: return true;
    default: return is_type(kind);
  }
}

// Token tests check for a null token and node tests for a null node, so a child of the other sort
// just does not fit.
bool fits(const Atom& a, const Element& e) {
  const Token* t = e.token;
  const Node* n = e.node;
  switch (a.test) {
    case Atom::Test::Word: return t && t->is_ident(a.word);
    case Atom::Test::Punct: return t && t->is_punct(a.punct);
    case Atom::Test::Open: return t && t->is_open(a.delim);
    case Atom::Test::Close: return t && t->is_close() && t->delim == a.delim;
    case Atom::Test::Name: return t && t->is_ident();
    case Atom::Test::Literal: return t && t->is_literal();
    case Atom::Test::AnyToken: return t != nullptr;
    case Atom::Test::Kind: return n && n->is(a.kind);
    case Atom::Test::Type: return n && is_type(n->kind);
    case Atom::Test::GenericParam:
      return n && (n->is(NodeKind::LifetimeParam) || n->is(NodeKind::TypeParam) || n->is(NodeKind::ConstParam));
    case Atom::Test::WherePredicate: return n && (n->is(NodeKind::LifetimePredicate) || n->is(NodeKind::TypePredicate));
    // A child without a token has a node here, because check_elements has already refused empty
    // children.
    case Atom::Test::ExprPart: return t || is_expr_node(n->kind);
  }
  return false;
}

// Reads a layout of syntax_kind.def:  alt = seq (`|` seq)*   seq = postfix+   postfix = primary
// (`?` | `*` | `+`)*   primary = `(` alt `)` | a backticked token | a word.
class LayoutReader {
 public:
  explicit LayoutReader(std::string_view text) : text_(text) {}

  // The pattern, or an empty error when the whole text reads.
  Pattern read(std::string* error) {
    Pattern p = alt();
    skip_space();
    // Without an error so far, alt stops only at the end of the text or at a `)` that no `(`
    // opened, as in `name )`.
    if (error_.empty() && at_ < text_.size()) fail("unexpected `" + std::string(1, text_[at_]) + "`");
    *error = error_;
    return p;
  }

 private:
  void skip_space() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  bool eat(char c) {
    skip_space();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Keeps the first failure only, since later ones may merely follow from it. Columns count from
  // 0.
  void fail(std::string what) {
    if (error_.empty()) error_ = what + " at column " + std::to_string(at_);
  }

  Pattern alt() {
    std::vector<Pattern> parts{seq()};
    while (error_.empty() && eat('|')) parts.push_back(seq());
    // A lone alternative is returned unwrapped, so a layout without `|` gets no Alt around it; seq
    // does the same for a single part.
    return parts.size() == 1 ? std::move(parts[0]) : of_parts(Pattern::Op::Alt, std::move(parts));
  }

  Pattern seq() {
    std::vector<Pattern> parts;
    for (skip_space(); error_.empty() && at_ < text_.size() && text_[at_] != '|' && text_[at_] != ')'; skip_space())
      parts.push_back(postfix());
    // An empty sequence is an error, so neither `()` nor `name |` reads.
    if (parts.empty()) fail("nothing to match");
    return parts.size() == 1 ? std::move(parts[0]) : of_parts(Pattern::Op::Seq, std::move(parts));
  }

  // An operator has to touch what it follows, since no space is skipped here: in `name ?` the `?`
  // starts a new part and word rejects it.
  Pattern postfix() {
    Pattern p = primary();
    for (;;) {
      if (at_ < text_.size() && text_[at_] == '?')
        p = of_parts(Pattern::Op::Opt, {std::move(p)});
      else if (at_ < text_.size() && text_[at_] == '*')
        p = of_parts(Pattern::Op::Star, {std::move(p)});
      else if (at_ < text_.size() && text_[at_] == '+')
        p = of_parts(Pattern::Op::Plus, {std::move(p)});
      else
        return p;
      ++at_;
    }
  }

  Pattern primary() {
    if (eat('(')) {
      Pattern p = alt();
      if (!eat(')')) fail("`)` expected");
      return p;
    }
    // eat has consumed the opening backtick, so token starts at the first character inside.
    if (eat('`')) return token();
    return word();
  }

  // `x`: a word, a group's Open or Close (`(`None for an invisible one), or punctuation, one
  // token per character.
  Pattern token() {
    size_t end = text_.find('`', at_);
    // The empty case has to stop here too, because the code below reads inside[0].
    if (end == std::string_view::npos || end == at_) {
      fail("unclosed or empty token");
      return {};
    }
    std::string_view inside = text_.substr(at_, end - at_);
    at_ = end + 1;
    Atom a;
    static constexpr std::string_view kOpens = "({[", kCloses = ")}]";
    static constexpr Delimiter kDelims[] = {Delimiter::Paren, Delimiter::Brace, Delimiter::Bracket};
    if (inside.size() == 1 && (kOpens.find(inside[0]) != kOpens.npos || kCloses.find(inside[0]) != kCloses.npos)) {
      bool open = kOpens.find(inside[0]) != kOpens.npos;
      a.test = open ? Atom::Test::Open : Atom::Test::Close;
      a.delim = kDelims[open ? kOpens.find(inside[0]) : kCloses.find(inside[0])];
      // `None` replaces whichever delimiter the bracket gave. It is stepped over as well, or it
      // would be read next as a word of its own.
      if (text_.substr(at_, 4) == "None") {
        a.delim = Delimiter::None;
        at_ += 4;
      }
      return atom_pattern(a);
    }
    if (std::isalpha(static_cast<unsigned char>(inside[0])) || inside[0] == '_') {
      a.test = Atom::Test::Word;
      a.word = Str(inside.data(), inside.size());
      return atom_pattern(a);
    }
    // Punctuation comes as one token per character, so `->` becomes a sequence of `-` and `>` and
    // takes up two children.
    std::vector<Pattern> chars;
    for (char c : inside) {
      a.test = Atom::Test::Punct;
      a.punct = c;
      chars.push_back(atom_pattern(a));
    }
    return chars.size() == 1 ? std::move(chars[0]) : of_parts(Pattern::Op::Seq, std::move(chars));
  }

  Pattern word() {
    size_t start = at_;
    while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_]))) ++at_;
    std::string_view w = text_.substr(start, at_ - start);
    // seq starts a part only at an unread character that is not a space, so text_[at_] is in
    // range.
    if (w.empty()) {
      fail("unexpected `" + std::string(1, text_[at_]) + "`");
      ++at_;
      return {};
    }
    return word_pattern(w);
  }

  Pattern word_pattern(std::string_view w) {
    static constexpr std::pair<std::string_view, Atom::Test> kClasses[] = {
        {"name", Atom::Test::Name},
        {"literal", Atom::Test::Literal},
        {"token", Atom::Test::AnyToken},
        {"Type", Atom::Test::Type},
        {"GenericParam", Atom::Test::GenericParam},
        {"WherePredicate", Atom::Test::WherePredicate},
        {"ExprPart", Atom::Test::ExprPart},
    };
    Atom a;
    // The class words are tried before the kinds, so a node kind with the same name as a class
    // could not be reached from a layout.
    for (const auto& [name, test] : kClasses) {
      if (w != name) continue;
      a.test = test;
      return atom_pattern(a);
    }
    a.test = Atom::Test::Kind;
    for (size_t k = 0; k < kNodeKindCount; ++k) {
      if (w != kind_name(static_cast<NodeKind>(k))) continue;
      a.kind = static_cast<NodeKind>(k);
      // Wherever a layout says Lifetime, the child may also be three children: an invisible Open,
      // the Lifetime and the Close.
      return a.kind == NodeKind::Lifetime ? lifetime_or_fragment(a) : atom_pattern(a);
    }
    fail("unknown word `" + std::string(w) + "`");
    return {};
  }

  // A Lifetime, or the invisible group of a `$lt:lifetime` fragment around one.
  static Pattern lifetime_or_fragment(Atom lifetime) {
    Atom open, close;
    open.test = Atom::Test::Open;
    close.test = Atom::Test::Close;
    open.delim = close.delim = Delimiter::None;
    std::vector<Pattern> grouped{atom_pattern(open), atom_pattern(lifetime), atom_pattern(close)};
    return of_parts(Pattern::Op::Alt, {atom_pattern(lifetime), of_parts(Pattern::Op::Seq, std::move(grouped))});
  }

  std::string_view text_;
  size_t at_ = 0;
  std::string error_;
};

struct Layout {
  Pattern pattern;
  std::string error;  // why the layout text does not read, if it does not
};

const Layout& layout_of(NodeKind kind) {
  // All layouts are read on the first call and kept for the rest of the process, so the returned
  // reference stays valid.
  static const std::vector<Layout> layouts = [] {
    std::vector<Layout> all(kNodeKindCount);
    // The vector has its full size already, so the pointer to the error text stays good while the
    // pattern is being read.
    for (size_t k = 0; k < kNodeKindCount; ++k) all[k].pattern = LayoutReader(kLayouts[k]).read(&all[k].error);
    return all;
  }();
  return layouts[static_cast<size_t>(kind)];
}

// The positions (child indexes) where a pattern can end, given those where it may start: a
// match of the whole layout is the node's child count among the ends of position 0.
using Positions = std::vector<uint32_t>;

class Matcher {
 public:
  explicit Matcher(const Node& node) : node_(node) {}

  // Follows all ways of matching at once instead of backtracking. For `Attr* Visibility? name`
  // over two Attr, a Visibility and an identifier, the start {0} becomes {0, 1, 2}, then {0, 1, 2,
  // 3}, then {4}, which is the child count, so the node fits.
  Positions ends(const Pattern& p, const Positions& starts) {
    switch (p.op) {
      case Pattern::Op::Atom: return atom_ends(p.atom, starts);
      case Pattern::Op::Seq: {
        Positions at = starts;
        // Once no position is left, the remaining parts are skipped and the empty set is the
        // answer.
        for (const Pattern& part : p.parts)
          if (!at.empty()) at = ends(part, at);
        return at;
      }
      case Pattern::Op::Alt: {
        Positions out;
        for (const Pattern& part : p.parts) append(out, ends(part, starts));
        // Two alternatives can end at the same position, so duplicates have to go.
        return sorted(std::move(out));
      }
      case Pattern::Op::Opt: {
        Positions out = ends(p.parts[0], starts);
        // The starts stay in the result, since the part may be left out.
        append(out, starts);
        return sorted(std::move(out));
      }
      case Pattern::Op::Star: return repeat(p.parts[0], starts);
      // The first round is compulsory; only its ends go on to the optional repetitions.
      case Pattern::Op::Plus: return repeat(p.parts[0], ends(p.parts[0], starts));
    }
    return {};
  }

  // The first child no way of matching got past.
  uint32_t furthest() const { return furthest_; }

 private:
  Positions atom_ends(const Atom& a, const Positions& starts) {
    Positions out;
    for (uint32_t at : starts) {
      if (at >= node_.count || !fits(a, node_.children[at])) continue;
      out.push_back(at + 1);
      // Moves on even when this way of matching fails later, so a message can point at the deepest
      // child reached.
      furthest_ = std::max(furthest_, at + 1);
    }
    return out;
  }

  // Zero or more repetitions from `reach`: each round goes on only from the positions it newly
  // reached, so a run of n tokens costs n rounds of one position each.
  Positions repeat(const Pattern& inner, Positions reach) {
    // One slot more than there are children, since the position behind the last child counts too.
    std::vector<bool> seen(node_.count + 1, false);
    for (uint32_t at : reach) seen[at] = true;
    Positions frontier = reach;
    // Ends even when the inner pattern can match nothing, as in `(name?)*`: a round goes on only
    // with unseen positions, and at most count + 1 of them exist.
    while (!frontier.empty()) {
      Positions fresh;
      for (uint32_t at : ends(inner, frontier)) {
        if (seen[at]) continue;
        seen[at] = true;
        fresh.push_back(at);
      }
      append(reach, fresh);
      frontier = std::move(fresh);
    }
    return sorted(std::move(reach));
  }

  static void append(Positions& to, const Positions& more) { to.insert(to.end(), more.begin(), more.end()); }
  static Positions sorted(Positions p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
  }

  const Node& node_;
  uint32_t furthest_ = 0;
};

// Writes tokens in the backtick notation of the layouts, so a message can be compared with the
// layout text printed beside it.
std::string describe(const Element& e) {
  if (e.node) return kind_name(e.node->kind);
  const Token& t = *e.token;
  static constexpr const char* kOpen[] = {"`(`", "`{`", "`[`", "`(`None"};
  static constexpr const char* kClose[] = {"`)`", "`}`", "`]`", "`)`None"};
  switch (t.kind) {
    case TokenKind::Open: return kOpen[static_cast<int>(t.delim)];
    case TokenKind::Close: return kClose[static_cast<int>(t.delim)];
    case TokenKind::Literal: return "literal `" + std::string(t.text.data(), t.text.size()) + "`";
    default: return "`" + std::string(t.text.data(), t.text.size()) + "`";
  }
}

std::string child_text(const Node& node, uint32_t i) {
  return "child " + std::to_string(i) + " (" + describe(node.children[i]) + ")";
}

// Every child is one token or one node.
std::string check_elements(const Node& node) {
  if (node.count > 0 && !node.children) return "has " + std::to_string(node.count) + " children and no array";
  for (uint32_t i = 0; i < node.count; ++i) {
    const Element& e = node.children[i];
    if (e.token && e.node) return "child " + std::to_string(i) + " is both a token and a node";
    if (!e.token && !e.node) return "child " + std::to_string(i) + " is empty";
  }
  return "";
}

// The node's own Opens and Closes pair up; in a TokenTrees, where all children are tokens, each
// Open's Close stands where its group length says (the attribute views step over groups by it).
std::string check_groups(const Node& node) {
  std::vector<uint32_t> open;
  for (uint32_t i = 0; i < node.count; ++i) {
    const Token* t = node.children[i].token;
    if (!t || !(t->is_open() || t->is_close())) continue;
    if (t->is_open()) {
      open.push_back(i);
      continue;
    }
    // The empty test has to come first, because back() needs an element.
    if (open.empty() || node.children[open.back()].token->delim != t->delim)
      return child_text(node, i) + " closes no group it opened";
    uint32_t at = open.back();
    open.pop_back();
    uint32_t len = node.children[at].token->group_len;
    // Elsewhere one child node can cover many tokens, so the distance between children says
    // nothing about the length. In a TokenTrees, `( a b )` has its Open at 0 and its Close at 3,
    // so the length must be 3.
    if (node.is(NodeKind::TokenTrees) && len != i - at)
      return child_text(node, at) + " says its group is " + std::to_string(len) + " tokens long, its Close stands " +
             std::to_string(i - at) + " after it";
  }
  if (!open.empty()) return child_text(node, open.back()) + " opens a group it does not close";
  return "";
}

// Every token carries the tag its text gives it (keywords.h): the grammar and the layouts' token
// tests read the tag, not the text.
std::string check_tags(const Node& node) {
  for (uint32_t i = 0; i < node.count; ++i) {
    const Token* t = node.children[i].token;
    if (!t) continue;
    Token classified = *t;
    // Cleared first, so that the tag compared below comes from classify alone.
    classified.tag = 0;
    classify(classified);
    if (classified.tag != t->tag) return child_text(node, i) + " is not classified as its text says";
  }
  return "";
}

std::string check_layout(const Node& node) {
  const Layout& layout = layout_of(node.kind);
  std::string text = kLayouts[static_cast<size_t>(node.kind)];
  if (!layout.error.empty()) return "its layout does not read (" + layout.error + "): " + text;
  Matcher matcher(node);
  Positions ends = matcher.ends(layout.pattern, Positions{0});
  // Needs the ends in ascending order, which Matcher's sorted steps and its single start position
  // provide.
  if (std::binary_search(ends.begin(), ends.end(), node.count)) return "";
  uint32_t stop = matcher.furthest();
  // When stop equals the count, some way of matching used the last child and the layout still
  // wanted more: `name Type` over one identifier stops at 1 of 1.
  if (stop < node.count) return child_text(node, stop) + " does not fit its layout: " + text;
  return "its children end too early for its layout: " + text;
}

std::string check_node(const Node& node) {
  std::string problem = check_elements(node);
  if (problem.empty()) problem = check_tags(node);
  if (problem.empty()) problem = check_groups(node);
  if (problem.empty()) problem = check_layout(node);
  return problem.empty() ? "" : std::string(kind_name(node.kind)) + ": " + problem;
}

std::string where(const std::vector<NodeKind>& path) {
  if (path.empty()) return "";
  std::string out = " (in ";
  for (size_t i = 0; i < path.size(); ++i) out += std::string(i ? " > " : "") + kind_name(path[i]);
  return out + ")";
}

}  // namespace

// Depth first with a stack of its own: trees may nest as deep as the parser allows.
std::string verify(const Node& root) {
  struct Pending {
    const Node* node;
    size_t depth;
  };
  std::vector<Pending> stack{{&root, 0}};
  std::vector<NodeKind> path;
  while (!stack.empty()) {
    Pending at = stack.back();
    stack.pop_back();
    // Cuts the path back to this node's ancestors, whose number is its depth. Otherwise the kinds
    // of a finished sibling's subtree would show up in the message.
    path.resize(at.depth);
    std::string problem = check_node(*at.node);
    if (!problem.empty()) return problem + where(path);
    path.push_back(at.node->kind);
    // Pushed last to first, so the first child is popped first and the problem reported is the
    // first in tree order. Counting down this way also handles a node without children.
    for (uint32_t i = at.node->count; i-- > 0;)
      if (const Node* child = at.node->children[i].node) stack.push_back({child, at.depth + 1});
  }
  return "";
}

}  // namespace plome
