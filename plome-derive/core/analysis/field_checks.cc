// The automatic form's located checks, decided once that form is chosen.
#include "field_checks.h"

#include "lifetimes.h"
#include "syntax_view.h"
#include "visitor.h"

namespace plome {

namespace {

// The standard containers that are covariant in every type parameter, by the last segment of
// their path.
constexpr Str kCovariantContainers[] = {"Option", "Result", "Vec", "VecDeque", "Box", "Rc", "Arc",
                                        "PhantomData", "HashMap", "HashSet", "BTreeMap", "BTreeSet"};

bool is_covariant_container(Str name) {
  for (Str container : kCovariantContainers)
    if (name == container) return true;
  return false;
}

bool names_lt(Str lt, const Node& node) {
  Arena no_storage;
  TypeParamSet no_type_params(no_storage);
  return check_type_for_parameters(lt, no_type_params, node).uses_lt;
}

bool covariant_by_shape(Str lt, const Node& ty);

// The arguments of a path's last segment. Those of a covariant container may name the lifetime
// where they are covariant by shape themselves, and `Cow<'a, B>` may hold it as its lifetime;
// any other path's arguments may not name it.
bool covariant_args(Str lt, const Node& segment) {
  const Token* name = segment.first_token();
  const Node* args = segment.child(NodeKind::GenericArgs);
  bool cow = name->is_ident("Cow");
  if (!args || !(cow || is_covariant_container(name->text))) return !names_lt(lt, segment);
  bool first = true;
  for (const Node& arg : child_nodes(*args)) {
    bool cow_lifetime = cow && first && arg.is(NodeKind::Lifetime);
    first = false;
    bool covariant_arg = (arg.is(NodeKind::Lifetime) || cow) ? !names_lt(lt, arg) : covariant_by_shape(lt, arg);
    if (!cow_lifetime && !covariant_arg) return false;
  }
  return true;
}

// `a::b::Vec<T>`: no qualified self, and only the last segment's arguments name the lifetime.
bool covariant_path(Str lt, const Node& path_type) {
  if (path_type.child(NodeKind::QSelf)) return !names_lt(lt, path_type);
  const Node* last = nullptr;
  for (const Node& segment : children_of(*path_type.child(NodeKind::Path), NodeKind::PathSegment)) {
    if (last && names_lt(lt, *last)) return false;
    last = &segment;
  }
  return !last || covariant_args(lt, *last);
}

// `&'x T` and `*const T` are covariant in `T`; `&'x mut T` and `*mut T` are covariant only in a
// `T` that does not name the lifetime.
bool covariant_pointer(Str lt, const Node& ty) {
  bool is_mut = false;
  const Node* inner = nullptr;
  for (const Element& element : ty) {
    if (element.token && element.token->is_ident("mut")) is_mut = true;
    if (element.node && !element.node->is(NodeKind::Lifetime)) inner = element.node;
  }
  if (!inner) return false;
  return is_mut ? !names_lt(lt, *inner) : covariant_by_shape(lt, *inner);
}

// Whether the type is covariant in the lifetime by its shape alone: the lifetime stands only as
// the lifetime of references, inside references, slices, arrays, tuples, `*const` and the
// standard covariant containers. Each node is walked at most twice. A container's name may be
// another type of the same name; the check that such a field goes without only reports, and
// `transform` still proves the item.
bool covariant_by_shape(Str lt, const Node& ty) {
  switch (ty.kind) {
    case NodeKind::RefType:
    case NodeKind::PtrType: return covariant_pointer(lt, ty);
    case NodeKind::SliceType:
    case NodeKind::ArrayType:
    case NodeKind::TupleType:
    case NodeKind::ParenType:
    case NodeKind::GroupType:
      for (const Node& inner : child_nodes(ty))
        if (!covariant_by_shape(lt, inner)) return false;
      return true;
    case NodeKind::PathType: return covariant_path(lt, ty);
    default: return !names_lt(lt, ty);
  }
}

// A field whose whole type is a trait object (`dyn Display + 'a`, the last field of an unsized
// struct): the item cannot implement the trait, whose methods take it by value, and
// `&'plome dyn Display + 'a` would not parse.
bool unsized_trait_object(const Node& ty) { return ty.is(NodeKind::TraitObjectType) || ty.is(NodeKind::ImplTraitType); }

// `Display + 'a` without `dyn`, as edition 2015 allows.
bool is_bare_trait_object(const Node& node) {
  return node.is(NodeKind::TraitObjectType) && !node.first_token()->is_ident("dyn");
}

}  // namespace

Span field_check_span(const Binding& binding) {
  return call_site_located_at(field_type(*binding.field).first_token()->span);
}

bool reads_alike_outside_the_item(const Node& ty) {
  for (const Element& element : ty) {
    if (element.node) {
      if (is_bare_trait_object(*element.node) || !reads_alike_outside_the_item(*element.node)) return false;
    } else if (element.token->is_ident("Self") || element.token->is_punct('!')) {
      return false;
    }
  }
  return true;
}

size_t decide_located_checks(Arena& arena, Str lt_name, LifetimeText lt, StructureView& view) {
  size_t checks = 0;
  for (VariantView& variant : view.variants) {
    for (Binding& binding : variant.bindings) {
      if (!binding.facts.usage.uses_lt) continue;
      const Node& ty = field_type(*binding.field);
      if (unsized_trait_object(ty) || !reads_alike_outside_the_item(ty) || covariant_by_shape(lt_name, ty)) continue;
      FieldFacts& facts = binding.facts;
      facts.static_type = replace_lifetime(arena, lt_name, ty, static_lt());
      facts.lt_type = replace_lifetime(arena, lt_name, ty, lt);
      facts.check_span = field_check_span(binding);
      facts.check_name = arena.concat({"__plome_derive_check_", arena.decimal(checks++)});
    }
  }
  return checks;
}

}  // namespace plome
