#include "lifetime_bounds.h"

#include "parser.h"
#include "syntax_view.h"
#include "token_builder.h"
#include "visitor.h"

namespace plome {

namespace {

bool names_lt(std::string_view lt_name, const Node& node) {
  TypeParamSet no_type_params;
  return check_type_for_parameters(lt_name, no_type_params, node).uses_lt;
}

std::vector<const Node*> nodes_of(const Node& bounds) {
  std::vector<const Node*> nodes;
  for (const Node& bound : child_nodes(bounds)) nodes.push_back(&bound);
  return nodes;
}

// Makes the {LT} copies of one item's bounds.
class LtCopies {
 public:
  LtCopies(Arena& arena, std::string_view lt_name, LifetimeText lt, std::vector<const Node*>* copies,
           std::string_view* panic)
      : arena_(arena), lt_name_(lt_name), lt_(lt), copies_(copies), panic_(panic) {}

  // `T: bounds` of a type parameter.
  bool type_param(const Node& param) {
    const Node* bounds = param.child(NodeKind::TypeBounds);
    if (!bounds) return true;
    TokenBuilder head(arena_);
    head.token(*generic_param_name(param));
    return add(head, false, nodes_of(*bounds));
  }

  // `for<..> Type: bounds`: when the bounded type names the lifetime, every bound is about a
  // type of its own and is restated.
  bool type_predicate(const Node& predicate) {
    TokenBuilder head(arena_);
    bool head_names_lt = false;
    const Node* bounds = nullptr;
    for (const Node& child : child_nodes(predicate)) {
      if (child.is(NodeKind::TypeBounds)) {
        bounds = &child;
        continue;
      }
      head_names_lt = head_names_lt || names_lt(lt_name_, child);
      head.append(*at_lt(child));
    }
    if (!bounds) return true;
    return add(head, head_names_lt, nodes_of(*bounds));
  }

  // `'a: bounds` of the lifetime parameter or of a lifetime predicate: its first lifetime is
  // the one bounded, the rest are its bounds. Only the item's own lifetime has a copy to state:
  // `'static` outlives every lifetime.
  bool lifetime_bounds(const Node& node) {
    NodeRange lts = children_of(node, NodeKind::Lifetime);
    auto it = lts.begin();
    if (!(it != lts.end()) || lifetime_name(*it) != lt_name_) return true;
    TokenBuilder head(arena_);
    head.lifetime(lt_.text, lt_.span);
    ++it;
    std::vector<const Node*> bounds;
    for (; it != lts.end(); ++it) bounds.push_back(&*it);
    return add(head, true, bounds);
  }

 private:
  const Node* at_lt(const Node& node) { return replace_lifetime(arena_, lt_name_, node, lt_); }

  // A maybe bound stands once, in the `'static` copy; {LT} is implied by `'static`.
  bool left_out(const Node& bound) const {
    return is_maybe_bound(bound) || (bound.is(NodeKind::Lifetime) && lifetime_name(bound) == lt_name_);
  }

  // `{head}: {bounds}` with the bounds that need restating; nothing when none does. Without
  // the lifetime in the head, a bound that does not name it says what the `'static` copy says.
  bool add(TokenBuilder& head, bool head_names_lt, const std::vector<const Node*>& bounds) {
    head.punct(":");
    bool any = false;
    for (const Node* entry : bounds) {
      const Node& bound = *entry;
      if (left_out(bound) || !(head_names_lt || names_lt(lt_name_, bound))) continue;
      if (any) head.punct("+");
      head.append(*at_lt(bound));
      any = true;
    }
    if (!any) return true;
    const Node* copy = predicate_from_tokens(arena_, head.tokens(), panic_);
    if (!copy) return false;
    copies_->push_back(copy);
    return true;
  }

  Arena& arena_;
  std::string_view lt_name_;
  LifetimeText lt_;
  std::vector<const Node*>* copies_;
  std::string_view* panic_;
};

}  // namespace

bool lt_copies_of_bounds(Arena& arena, std::string_view lt_name, LifetimeText lt, const Node* generics,
                         const Node* where_clause, std::vector<const Node*>* copies, std::string_view* panic) {
  LtCopies make(arena, lt_name, lt, copies, panic);
  if (generics) {
    for (const Node& param : child_nodes(*generics)) {
      bool ok = param.is(NodeKind::TypeParam)       ? make.type_param(param)
                : param.is(NodeKind::LifetimeParam) ? make.lifetime_bounds(param)
                                                    : true;
      if (!ok) return false;
    }
  }
  if (where_clause) {
    for (const Node& predicate : child_nodes(*where_clause)) {
      bool ok = predicate.is(NodeKind::TypePredicate) ? make.type_predicate(predicate) : make.lifetime_bounds(predicate);
      if (!ok) return false;
    }
  }
  return true;
}

const Node* predicate_from_tokens(Arena& arena, const std::vector<Token>& tokens, std::string_view* panic) {
  Token* stored = arena.make_array<Token>(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) stored[i] = tokens[i];
  Error error;
  const Node* predicate = parse_where_predicate_tokens(arena, Cursor{stored, stored + tokens.size()}, &error);
  if (!predicate) {
    std::string_view what = "internal error: a restated bound does not parse";
    *panic = error.messages.empty() ? what : arena.concat({what, ": ", error.messages.front().text});
  }
  return predicate;
}

}  // namespace plome
