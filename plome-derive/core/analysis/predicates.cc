#include "predicates.h"

#include "syntax_build.h"

namespace plome {

namespace {

constexpr Token kPlome = ident_token("plome");
constexpr Token kPlomeable = ident_token("Plomeable");
constexpr Token kOutput = ident_token("Output");

}  // namespace

const Node* outlives_static(Arena& arena, const Token& name) {
  return outlives_static(arena, *make_name_type(arena, name));
}

const Node* outlives_static(Arena& arena, const Node& ty) {
  return make_type_predicate(arena, nullptr, ty, {make_lifetime(arena, static_lt())});
}

const Node* item_type_at(Arena& arena, const Token& name, const Node& lt, const Vec<const Token*>& args) {
  Vec<const Node*> type_args(arena);
  type_args.reserve(args.size() + 1);
  type_args.push_back(&lt);
  for (const Token* arg : args) type_args.push_back(make_name_type(arena, *arg));
  const Node* segment = make_path_segment(arena, name, make_generic_args(arena, type_args));
  return make_path_type(arena, *make_path(arena, {segment}));
}

const Node* plomeable_with_output(Arena& arena, const Node& static_ty, LifetimeText lt, const Node& lt_ty) {
  const Node* args = make_generic_args(arena, {make_lifetime(arena, lt), make_assoc_type(arena, kOutput, lt_ty)});
  const Node* path = make_path(arena, {make_path_segment(arena, kPlome), make_path_segment(arena, kPlomeable, args)});
  return make_type_predicate(arena, nullptr, static_ty, {make_trait_bound(arena, *path)});
}

}  // namespace plome
