#include "projections.h"

#include "fold.h"
#include "self_names.h"
#include "syntax_view.h"

namespace plome {

namespace {

void collect_tokens(const Node& node, Vec<const Token*>& out) {
  for (const Element& e : node) {
    if (e.node) collect_tokens(*e.node, out);
    else out.push_back(e.token);
  }
}

bool same_tokens(Arena& arena, const Node& a, const Node& b) {
  Vec<const Token*> ta(arena), tb(arena);
  collect_tokens(a, ta);
  collect_tokens(b, tb);
  if (ta.size() != tb.size()) return false;
  for (size_t i = 0; i < ta.size(); ++i)
    if (ta[i]->text != tb[i]->text) return false;
  return true;
}

bool is_binding(const Node& arg) { return arg.is(NodeKind::AssocType) || arg.is(NodeKind::AssocBound); }

// The generic arguments of a segment that are not bindings, in order.
Vec<const Node*> plain_args(Arena& arena, const Node& segment) {
  Vec<const Node*> args(arena);
  if (const Node* generic_args = segment.child(NodeKind::GenericArgs))
    for (const Node& arg : child_nodes(*generic_args))
      if (!is_binding(arg)) args.push_back(&arg);
  return args;
}

// The bound's trait and the projection's trait are one path: the same segments, each with the
// same arguments once the bound's bindings are left out, and no parenthesized arguments.
bool same_trait(Arena& arena, const Node& bound_path, const Node& projection_path) {
  Vec<const Node*> a(arena), b(arena);
  for (const Node& segment : children_of(bound_path, NodeKind::PathSegment)) a.push_back(&segment);
  for (const Node& segment : children_of(projection_path, NodeKind::PathSegment)) b.push_back(&segment);
  if (a.size() != b.size() || bound_path.first_token()->text != projection_path.first_token()->text) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i]->child(NodeKind::ParenArgs) || b[i]->child(NodeKind::ParenArgs)) return false;
    if (a[i]->first_token()->text != b[i]->first_token()->text) return false;
    Vec<const Node*> args_a = plain_args(arena, *a[i]);
    Vec<const Node*> args_b = plain_args(arena, *b[i]);
    if (args_a.size() != args_b.size()) return false;
    for (size_t k = 0; k < args_a.size(); ++k)
      if (!same_tokens(arena, *args_a[k], *args_b[k])) return false;
  }
  return true;
}

// The bare type parameter a path type names, or an empty text.
Str bare_param(const Node& ty, const NameSet& type_params) {
  if (!ty.is(NodeKind::PathType) || ty.child(NodeKind::QSelf)) return Str();
  const Token* ident = path_bare_ident(*ty.child(NodeKind::Path));
  return ident && type_params.count(unraw(ident->text)) ? unraw(ident->text) : Str();
}

void add_bounds(Str param, const Node& bounds, Str item_name, Vec<FixedProjection>& out) {
  for (const Node& bound : children_of(bounds, NodeKind::TraitBound)) {
    if (bound.child(NodeKind::ForBinder) || is_maybe_bound(bound)) continue;
    const Node& path = *bound.child(NodeKind::Path);
    const Node* last = nullptr;
    for (const Node& segment : children_of(path, NodeKind::PathSegment)) last = &segment;
    const Node* generic_args = last ? last->child(NodeKind::GenericArgs) : nullptr;
    if (!generic_args) continue;
    for (const Node& arg : children_of(*generic_args, NodeKind::AssocType)) {
      // `Assoc = Type`, without generic arguments of its own; a const value is not a type.
      if (arg.child(NodeKind::GenericArgs) || arg.children[arg.count - 1].node == nullptr) continue;
      const Node* value = arg.children[arg.count - 1].node;
      if (value->is(NodeKind::ConstArg) || find_item_itself(*value, item_name)) continue;
      out.push_back(FixedProjection{param, &path, arg.first_token()->text, value});
    }
  }
}

class WriteOut : public Folder {
 public:
  WriteOut(Arena& arena, const Vec<FixedProjection>& fixed) : Folder(arena), fixed_(fixed) {}

  const Node* fold(const Node& node) override {
    if (const Node* value = fixed_value(node)) return value;
    return Folder::fold(node);
  }

 private:
  // The value of `<P as Trait<args>>::Assoc` when a binding fixes it; nullptr otherwise.
  const Node* fixed_value(const Node& node) {
    const Node* qself = node.is(NodeKind::PathType) ? node.child(NodeKind::QSelf) : nullptr;
    if (!qself || qself->count < 2 || !qself->children[1].node) return nullptr;
    const Node* trait_path = qself->child(NodeKind::Path);
    const Node& rest = *node.child(NodeKind::Path);
    const Node* assoc = nullptr;
    for (const Node& segment : children_of(rest, NodeKind::PathSegment)) {
      if (assoc) return nullptr;
      assoc = &segment;
    }
    if (!trait_path || !assoc || assoc->count != 1) return nullptr;
    const Node& self_type = *qself->children[1].node;
    for (const FixedProjection& f : fixed_) {
      if (f.assoc != assoc->first_token()->text) continue;
      if (!self_type.is(NodeKind::PathType) || self_type.child(NodeKind::QSelf)) continue;
      const Token* ident = path_bare_ident(*self_type.child(NodeKind::Path));
      if (!ident || unraw(ident->text) != f.param) continue;
      if (same_trait(arena(), *f.trait_path, *trait_path)) return f.value;
    }
    return nullptr;
  }

  const Vec<FixedProjection>& fixed_;
};

}  // namespace

Vec<FixedProjection> fixed_projections(Arena& arena, const Node* generics, const Node* where_clause,
                                       const NameSet& type_params, Str item_name) {
  Vec<FixedProjection> out(arena);
  if (generics)
    for (const Node& param : children_of(*generics, NodeKind::TypeParam))
      if (const Node* bounds = param.child(NodeKind::TypeBounds))
        add_bounds(unraw(generic_param_name(param)->text), *bounds, item_name, out);
  if (where_clause) {
    for (const Node& predicate : children_of(*where_clause, NodeKind::TypePredicate)) {
      if (predicate.child(NodeKind::ForBinder)) continue;
      const Node* bounded = predicate.children[0].node;
      const Node* bounds = predicate.child(NodeKind::TypeBounds);
      Str param = bounded ? bare_param(*bounded, type_params) : Str();
      if (!param.empty() && bounds) add_bounds(param, *bounds, item_name, out);
    }
  }
  return out;
}

const Node* write_out_projections(Arena& arena, const Node& ty, const Vec<FixedProjection>& fixed) {
  if (fixed.empty()) return &ty;
  WriteOut folder(arena, fixed);
  return folder.fold(ty);
}

}  // namespace plome
