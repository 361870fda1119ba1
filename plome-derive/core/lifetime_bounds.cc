#include "lifetime_bounds.h"

#include "parser.h"
#include "syntax_view.h"
#include "token_builder.h"
#include "visitor.h"

namespace plome {

namespace {

// `arena` holds the empty set of type parameters, which takes nothing from it.
bool names_lt(Arena& arena, Str lt_name, const Node& node) {
  TypeParamSet no_type_params(arena);
  return check_type_for_parameters(lt_name, no_type_params, node).uses_lt;
}

// One bounded thing as written: an optional `for<..>` binder, the bounded type or a type
// parameter's name, and its bounds.
struct Bounded {
  explicit Bounded(Arena& arena) : bounds(arena) {}
  const Node* binder = nullptr;
  const Node* type = nullptr;         // nullptr for a type parameter
  const Token* param_name = nullptr;  // the type parameter's name
  Vec<const Node*> bounds;
  bool names_lt = false;  // the binder or the bounded type names the item's lifetime
};

// Parses built tokens with one grammar rule. The parsed node points into its tokens, which a
// builder keeps in the arena, so they outlive the writing of the item. Returns nullptr with
// *panic set when they do not parse, which the tokens of valid input never do.
const Node* parse_built(Arena& arena, const Vec<Token>& tokens, bool (*rule)(Parser&),
                        Str* panic) {
  Error error(arena);
  const Node* node = parse_all(arena, Cursor::over(tokens), rule, &error);
  if (!node) {
    Str what = "internal error: a restated bound does not parse";
    *panic = error.messages.empty() ? what : arena.concat({what, ": ", error.messages.front().text});
  }
  return node;
}

const Node* predicate_from_tokens(Arena& arena, const Vec<Token>& tokens, Str* panic) {
  return parse_built(arena, tokens, parse_where_predicate, panic);
}

class Restater {
 public:
  Restater(Arena& arena, Str lt_name, LifetimeText lt, LifetimeText lt2, Str* panic)
      : arena_(arena), lt_name_(lt_name), lt_(lt), lt2_(lt2), panic_(panic) {}

  // `T: bounds` (without default): at `'static` where it stood, and its tail.
  bool type_param(const Node& param, const Node** in_place, Vec<const Node*>& tail) {
    Bounded b(arena_);
    b.param_name = generic_param_name(param);
    if (const Node* bounds = param.child(NodeKind::TypeBounds))
      for (const Node& bound : child_nodes(*bounds)) b.bounds.push_back(&bound);
    if (!needs_restating(b)) {
      *in_place = at(param, static_lt());
      return true;
    }
    // Attributes and name, then the bounds that stay.
    TokenBuilder kept(arena_);
    for (const Element& e : param) {
      if (e.token && e.token->is_punct(':')) break;
      if (e.node) kept.append(*e.node);
      else kept.token(*e.token);
    }
    write_kept_bounds(b, kept);
    *in_place = parse_built(arena_, kept.tokens(), parse_generic_param, panic_);
    return *in_place && tail_of(b, tail);
  }

  // `for<..> Type: bounds`: at `'static` where it stood (nullptr when no bound stays there),
  // and its tail.
  bool type_predicate(const Node& predicate, const Node** in_place, Vec<const Node*>& tail) {
    Bounded b(arena_);
    for (const Node& child : child_nodes(predicate)) {
      if (child.is(NodeKind::ForBinder)) {
        b.binder = &child;
      } else if (child.is(NodeKind::TypeBounds)) {
        for (const Node& bound : child_nodes(child)) b.bounds.push_back(&bound);
      } else {
        b.type = &child;
      }
    }
    b.names_lt = (b.binder && names_lt(arena_, lt_name_, *b.binder)) || names_lt(arena_, lt_name_, *b.type);
    *in_place = nullptr;
    if (!needs_restating(b)) {
      *in_place = at(predicate, static_lt());
      return true;
    }
    TokenBuilder kept(arena_);
    write_binder(kept, false, b.binder, nullptr);
    kept.append(*at(*b.type, static_lt()));
    if (write_kept_bounds(b, kept) && !(*in_place = predicate_from_tokens(arena_, kept.tokens(), panic_)))
      return false;
    return tail_of(b, tail);
  }

  // `'a: bounds` of the lifetime parameter or of a lifetime predicate: the first lifetime is
  // the one bounded. Only the item's own lifetime has something to say at {LT}.
  bool lifetime_bounds(const Node& node, Vec<const Node*>& tail) {
    NodeRange lts = children_of(node, NodeKind::Lifetime);
    auto it = lts.begin();
    if (!(it != lts.end()) || lifetime_name(*it) != lt_name_) return true;
    TokenBuilder copy(arena_);
    copy.lifetime(lt_.text);
    copy.punct(":");
    bool any = false;
    for (++it; it != lts.end(); ++it) {
      if (lifetime_name(*it) == lt_name_) continue;
      if (any) copy.punct("+");
      copy.append(*it);
      any = true;
    }
    return !any || push(predicate_from_tokens(arena_, copy.tokens(), panic_), tail);
  }

 private:
  const Node* at(const Node& node, LifetimeText lt) { return replace_lifetime(arena_, lt_name_, node, lt); }

  // A trait bound about a type that names the lifetime, or naming it itself.
  bool is_restated_trait_bound(const Bounded& b, const Node& bound) const {
    bool trait = bound.is(NodeKind::TraitBound) && !is_maybe_bound(bound);
    return trait && (b.names_lt || names_lt(arena_, lt_name_, bound));
  }

  // An outlives bound whose {LT} copy says something: one other than the item's lifetime (in
  // practice `'static`) on a type that names the lifetime.
  bool has_lt_copy(const Bounded& b, const Node& bound) const {
    return b.names_lt && bound.is(NodeKind::Lifetime) && lifetime_name(bound) != lt_name_;
  }

  bool needs_restating(const Bounded& b) const {
    for (const Node* bound : b.bounds)
      if (is_restated_trait_bound(b, *bound) || has_lt_copy(b, *bound)) return true;
    return false;
  }

  // `: bound + ...` with the bounds that stay where they stood, at `'static`; nothing when
  // none does. Returns whether any was written.
  bool write_kept_bounds(const Bounded& b, TokenBuilder& out) {
    bool any = false;
    for (const Node* bound : b.bounds) {
      if (is_restated_trait_bound(b, *bound)) continue;
      out.punct(any ? "+" : ":");
      out.append(*at(*bound, static_lt()));
      any = true;
    }
    return any;
  }

  // `for<{LT2}, ..>` with the lifetimes of the given binders; nothing when it would be empty.
  void write_binder(TokenBuilder& out, bool with_lt2, const Node* a, const Node* b) {
    bool empty = !with_lt2;
    for (const Node* binder : {a, b})
      if (binder && !child_nodes(*binder).empty()) empty = false;
    if (empty) return;
    out.ident("for");
    out.punct("<");
    bool first = true;
    if (with_lt2) {
      out.lifetime(lt2_.text);
      first = false;
    }
    for (const Node* binder : {a, b}) {
      if (!binder) continue;
      for (const Node& param : child_nodes(*binder)) {
        if (!first) out.punct(",");
        out.append(param);
        first = false;
      }
    }
    out.punct(">");
  }

  // A trait bound without its own binder, which the predicate's binder takes over: a bound
  // cannot have a binder of its own under a predicate that has one (E0316).
  void write_bound_without_binder(const Node& bound, TokenBuilder& out) {
    for (const Element& e : bound) {
      if (e.node && e.node->is(NodeKind::ForBinder)) continue;
      if (e.node) out.append(*at(*e.node, lt2_));
      else out.token(*e.token);
    }
  }

  // One `for<{LT2}, ..> Type: Bound` for every restated trait bound, then the {LT} copy of
  // the outlives bounds that have one.
  bool tail_of(const Bounded& b, Vec<const Node*>& tail) {
    for (const Node* bound : b.bounds) {
      if (!is_restated_trait_bound(b, *bound)) continue;
      TokenBuilder copy(arena_);
      write_binder(copy, true, b.binder, bound->child(NodeKind::ForBinder));
      write_bounded(b, lt2_, copy);
      copy.punct(":");
      write_bound_without_binder(*bound, copy);
      if (!push(predicate_from_tokens(arena_, copy.tokens(), panic_), tail)) return false;
    }
    TokenBuilder copy(arena_);
    write_binder(copy, false, b.binder, nullptr);
    write_bounded(b, lt_, copy);
    bool any = false;
    for (const Node* bound : b.bounds) {
      if (!has_lt_copy(b, *bound)) continue;
      copy.punct(any ? "+" : ":");
      copy.append(*bound);
      any = true;
    }
    return !any || push(predicate_from_tokens(arena_, copy.tokens(), panic_), tail);
  }

  void write_bounded(const Bounded& b, LifetimeText lt, TokenBuilder& out) {
    if (b.type) out.append(*at(*b.type, lt));
    else out.token(*b.param_name);
  }

  bool push(const Node* predicate, Vec<const Node*>& tail) {
    if (!predicate) return false;
    tail.push_back(predicate);
    return true;
  }

  Arena& arena_;
  Str lt_name_;
  LifetimeText lt_;
  LifetimeText lt2_;
  Str* panic_;
};

}  // namespace

bool restate_bounds(Arena& arena, Str lt_name, LifetimeText lt, LifetimeText lt2, const Node* generics,
                    const Node* where_clause, const Vec<const Node*>& impl_params,
                    const Vec<const Node*>& where_predicates, BoundsAtBothLifetimes* out,
                    Str* panic) {
  Restater restate(arena, lt_name, lt, lt2, panic);
  if (generics)
    for (const Node& param : children_of(*generics, NodeKind::LifetimeParam))
      if (!restate.lifetime_bounds(param, out->tail)) return false;
  for (const Node* param : impl_params) {
    const Node* in_place = param;
    if (param->is(NodeKind::TypeParam) && !restate.type_param(*param, &in_place, out->tail)) return false;
    out->impl_params.push_back(in_place);
  }
  size_t next = 0;
  if (where_clause) {
    for (const Node& predicate : child_nodes(*where_clause)) {
      if (predicate.is(NodeKind::LifetimePredicate)) {
        if (!restate.lifetime_bounds(predicate, out->tail)) return false;
        continue;
      }
      const Node* in_place = nullptr;
      if (!restate.type_predicate(*where_predicates[next++], &in_place, out->tail)) return false;
      if (in_place) out->where_predicates.push_back(in_place);
    }
  }
  return true;
}

}  // namespace plome
