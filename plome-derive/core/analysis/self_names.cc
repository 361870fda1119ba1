#include "self_names.h"

#include "fold.h"
#include "syntax_build.h"
#include "walk.h"

namespace plome {

namespace {

constexpr Str kSelf = "Self";

// The identifier of a path's first segment, when the path has no leading `::`; else nullptr.
const Token* first_segment_ident(const Node& path) {
  if (path.count == 0 || !path.children[0].node) return nullptr;
  return path.children[0].node->first_token();
}

// The item's name as a path: `Name<..>` or `self::Name<..>`, with no leading `::`. A longer
// path (`m::Name`, `crate::m::Name`) may name another type of that name, and is not counted.
bool is_item_path(const Node& path, Str item_name) {
  size_t segments = 0;
  const Node* last = nullptr;
  for (const Element& e : path) {
    if (!e.node) {
      if (segments == 0) return false;  // a leading `::`
      continue;
    }
    if (++segments == 2 && !last->first_token()->is_ident("self")) return false;
    last = e.node;
  }
  return segments <= 2 && last && unraw(last->first_token()->text) == item_name;
}

// A path type that starts with `Self` (with no qualified self before it).
bool begins_with_self(const Node& path_type) {
  if (path_type.child(NodeKind::QSelf)) return false;
  const Token* first = first_segment_ident(*path_type.child(NodeKind::Path));
  return first && first->text == kSelf;
}

class ItemItselfFinder : public Walker {
 public:
  explicit ItemItselfFinder(Str item_name) : item_name_(item_name) {}

  void visit_path_type(const Node& path_type) override {
    bool itself = begins_with_self(path_type) ||
                  (!path_type.child(NodeKind::QSelf) && is_item_path(*path_type.child(NodeKind::Path), item_name_));
    if (!found_ && itself) found_ = path_type.first_token();
    walk_children(path_type);
  }

  const Token* found() const { return found_; }

 private:
  Str item_name_;
  const Token* found_ = nullptr;
};

bool mentions_any_in(const Node& node, const NameSet& names) {
  for (const Element& e : node) {
    if (e.node ? mentions_any_in(*e.node, names) : (e.token->is_ident() && names.count(unraw(e.token->text))))
      return true;
  }
  return false;
}

bool mentions_any_in_args(const Node& node, const NameSet& names) {
  for (const Element& e : node) {
    if (!e.node) continue;
    if (e.node->is(NodeKind::GenericArgs) ? mentions_any_in(*e.node, names) : mentions_any_in_args(*e.node, names))
      return true;
  }
  return false;
}

class ReplaceSelf : public Folder {
 public:
  ReplaceSelf(Arena& arena, const Node& item_type) : Folder(arena), item_type_(item_type) {}

  const Node* fold(const Node& node) override {
    if (!node.is(NodeKind::PathType) || !begins_with_self(node)) return Folder::fold(node);
    const Node& path = *node.child(NodeKind::Path);
    if (path.count == 1 && path.children[0].node->count == 1) return &item_type_;
    // `<item_type>` and the path after `Self`, the first segment's own arguments dropped with
    // it: `Self` takes none.
    return qualified_path_type(arena(), item_type_, *Folder::fold(path));
  }

 private:
  const Node& item_type_;
};

}  // namespace

const Token* find_item_itself(const Node& ty, Str item_name) {
  ItemItselfFinder finder(item_name);
  finder.walk(ty);
  return finder.found();
}

bool mentions_any(const Node& node, const NameSet& names) { return !names.empty() && mentions_any_in(node, names); }

bool mentions_any_in_generic_args(const Node& node, const NameSet& names) {
  return !names.empty() && mentions_any_in_args(node, names);
}

const Node* replace_self(Arena& arena, const Node& node, const Node& item_type) {
  ReplaceSelf folder(arena, item_type);
  return folder.fold(node);
}

}  // namespace plome
