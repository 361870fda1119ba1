#include "item_finder.h"

#include <optional>
#include <string>

#include "keywords.h"

namespace plome::tools {
namespace {

class Finder {
 public:
  Finder(const std::vector<Token>& tokens, MacroCalls macro_calls) : t_(tokens), macro_calls_(macro_calls) {}

  std::vector<FoundItem> run() {
    scan_level(0, t_.size());
    return std::move(items_);
  }

 private:
  // The index after the token tree starting at i.
  size_t next(size_t i) const { return t_[i].is_open() ? i + t_[i].group_len + 1 : i + 1; }

  // Walks one level [lo, hi) of token trees. `trees` holds the starts of the trees seen so
  // far, so that an item keyword can look back at its attributes and visibility.
  void scan_level(size_t lo, size_t hi) {
    std::vector<size_t> trees;
    for (size_t i = lo; i < hi; i = next(i)) {
      trees.push_back(i);
      if (t_[i].is_open()) {
        scan_group(trees);
        continue;
      }
      if (std::optional<ItemKind> kind = item_keyword(i, hi)) record(*kind, trees, hi);
    }
  }

  // Looks into the group that is the last tree, unless it is an attribute or a macro body.
  void scan_group(const std::vector<size_t>& trees) {
    size_t open = trees.back();
    if (is_attribute_body(trees) || is_macro_rules_body(trees)) return;
    bool macro_call = is_macro_call_body(trees);
    if (macro_call && macro_calls_ == MacroCalls::Skip) return;
    macro_depth_ += macro_call;
    scan_level(open + 1, open + t_[open].group_len);
    macro_depth_ -= macro_call;
  }

  const Token& tree(const std::vector<size_t>& trees, size_t back) const {
    return t_[trees[trees.size() - 1 - back]];
  }

  // `#[...]` or `#![...]`: the bracket group is the last tree.
  bool is_attribute_body(const std::vector<size_t>& trees) const {
    size_t n = trees.size();
    if (n < 2 || !tree(trees, 0).is_open(Delimiter::Bracket)) return false;
    if (tree(trees, 1).is_punct('#')) return true;
    return n >= 3 && tree(trees, 1).is_punct('!') && tree(trees, 2).is_punct('#');
  }

  // `name! (...)`: the group is the last tree.
  bool is_macro_call_body(const std::vector<size_t>& trees) const {
    size_t n = trees.size();
    return n >= 3 && tree(trees, 1).is_punct('!') && tree(trees, 2).is_ident();
  }

  // `macro_rules! name { ... }`: the group is the last tree. (`if !done { ... }` is not one.)
  bool is_macro_rules_body(const std::vector<size_t>& trees) const {
    size_t n = trees.size();
    return n >= 4 && tree(trees, 1).is_ident() && tree(trees, 2).is_punct('!') &&
           tree(trees, 3).is_ident("macro_rules");
  }

  // `struct Name`, `enum Name`, or `union Name` followed by `<`, `{` or `where` (`union` is a
  // keyword only there).
  std::optional<ItemKind> item_keyword(size_t i, size_t hi) const {
    if (!t_[i].is_ident() || i + 1 >= hi || !t_[i + 1].is_ident()) return std::nullopt;
    if (t_[i].text == "struct") return ItemKind::Struct;
    if (t_[i].text == "enum") return ItemKind::Enum;
    if (t_[i].text != "union" || is_strict_keyword(t_[i + 1].text) || i + 2 >= hi) return std::nullopt;
    const Token& after = t_[i + 2];
    if (after.is_punct('<') || after.is_open(Delimiter::Brace) || after.is_ident("where")) return ItemKind::Union;
    return std::nullopt;
  }

  void record(ItemKind kind, const std::vector<size_t>& trees, size_t hi) {
    FoundItem item;
    item.kind = kind;
    item.keyword = trees.back();
    item.name = item.keyword + 1;
    item.in_macro_call = macro_depth_ > 0;
    size_t k = trees.size() - 1;
    if (k >= 1 && t_[trees[k - 1]].is_ident("pub")) {
      k -= 1;
    } else if (k >= 2 && t_[trees[k - 1]].is_open(Delimiter::Paren) && t_[trees[k - 2]].is_ident("pub")) {
      k -= 2;
    }
    while (k >= 2 && t_[trees[k - 1]].is_open(Delimiter::Bracket) && t_[trees[k - 2]].is_punct('#')) {
      note_attribute(trees[k - 2], trees[k - 1], item);
      k -= 2;
    }
    item.begin = trees[k];
    item.end = find_end(kind, item.name + 1, hi);
    items_.push_back(std::move(item));
  }

  // Looks at `#[derive(a, b::C)]`, the bracket group at `body`.
  void note_attribute(size_t hash, size_t body, FoundItem& item) const {
    size_t end = next(body);
    if (body + 3 >= end || !t_[body + 1].is_ident("derive") || !t_[body + 2].is_open(Delimiter::Paren)) return;
    if (next(body + 2) != end - 1) return;
    item.derive_attrs.insert(item.derive_attrs.begin(), {hash, end});
    std::string path;
    for (size_t i = body + 3; i <= body + 2 + t_[body + 2].group_len; ++i) {
      if (t_[i].is_close() || t_[i].is_punct(',')) {
        if (path == "Plomeable" || path == "plome_derive::Plomeable" || path == "::plome_derive::Plomeable")
          item.derives_plomeable = true;
        path.clear();
      } else {
        path += std::string_view(t_[i].text);
      }
    }
  }

  // The index after the item whose generics (if any) start at `i`: after its braced body, or
  // after the `;` of a tuple or unit struct. `<` and `>` are counted so that a braced const
  // argument inside generics or a where clause does not end the item.
  size_t find_end(ItemKind kind, size_t i, size_t hi) const {
    i = skip_angles(i, hi);
    bool tuple = kind == ItemKind::Struct && i < hi && t_[i].is_open(Delimiter::Paren);
    if (tuple) i = next(i);
    int depth = 0;
    for (; i < hi; i = next(i)) {
      const Token& tok = t_[i];
      if (depth == 0 && tok.is_punct(';') && kind == ItemKind::Struct) return i + 1;
      if (depth == 0 && !tuple && tok.is_open(Delimiter::Brace)) return next(i);
      depth += angle_step(i);
    }
    return hi;
  }

  size_t skip_angles(size_t i, size_t hi) const {
    if (i >= hi || !t_[i].is_punct('<')) return i;
    int depth = 0;
    do {
      depth += angle_step(i);
      i = next(i);
    } while (i < hi && depth > 0);
    return i;
  }

  // +1 for `<`, -1 for `>` that is not the end of `->` or `=>`.
  int angle_step(size_t i) const {
    if (t_[i].is_punct('<')) return 1;
    if (!t_[i].is_punct('>')) return 0;
    bool arrow = i > 0 && (t_[i - 1].is_punct('-') || t_[i - 1].is_punct('=')) && t_[i - 1].joint();
    return arrow ? 0 : -1;
  }

  const std::vector<Token>& t_;
  const MacroCalls macro_calls_;
  int macro_depth_ = 0;
  std::vector<FoundItem> items_;
};

}  // namespace

std::string_view item_kind_name(ItemKind kind) {
  switch (kind) {
    case ItemKind::Struct: return "struct";
    case ItemKind::Enum: return "enum";
    case ItemKind::Union: return "union";
  }
  return "item";
}

std::vector<FoundItem> find_items(const TokenBuffer& file, MacroCalls macro_calls) {
  return Finder(file.tokens(), macro_calls).run();
}

TokenBuffer item_tokens(const TokenBuffer& file, const FoundItem& item, std::vector<uint32_t>* origin) {
  const std::vector<Token>& t = file.tokens();
  std::vector<Token> out;
  std::vector<size_t> open;
  origin->clear();
  size_t skip = 0;
  for (size_t i = item.begin; i < item.end; ++i) {
    if (skip < item.derive_attrs.size() && i == item.derive_attrs[skip].first) {
      i = item.derive_attrs[skip++].second - 1;
      continue;
    }
    Token tok = t[i];
    uint32_t k = static_cast<uint32_t>(out.size());
    tok.span = input_span(k);
    tok.source = k;
    if (tok.is_open()) open.push_back(k);
    if (tok.is_close()) {
      tok.span = out[open.back()].span;
      tok.source = out[open.back()].source;
      open.pop_back();
    }
    out.push_back(tok);
    origin->push_back(static_cast<uint32_t>(i));
  }
  return TokenBuffer(std::move(out));
}

}  // namespace plome::tools
