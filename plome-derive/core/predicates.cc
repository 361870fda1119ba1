#include "predicates.h"

#include "keywords.h"
#include "parser.h"
#include "token_builder.h"

namespace plome {

namespace {

// The parser reads classified tokens (keywords.h), which the token builder leaves its
// identifiers without: they are classified on a copy in the arena.
const Node* parse_built(Arena& arena, const TokenBuilder& tokens, bool (*rule)(Parser&), Failure& failure) {
  size_t count = tokens.tokens().size();
  Token* input = arena.make_array<Token>(count);
  for (size_t i = 0; i < count; ++i) {
    input[i] = tokens.tokens()[i];
    classify(input[i]);
  }
  Failure parse_failure(arena);
  const Node* node = parse_all(arena, Cursor{input, input + count}, rule, parse_failure);
  if (!node)
    failure.panic(arena.concat({"internal error: syntax the derive wrote does not parse: ",
                                parse_failure.rejection().messages.front().text}));
  return node;
}

}  // namespace

const Node* make_predicate(Arena& arena, const TokenBuilder& tokens, Failure& failure) {
  return parse_built(arena, tokens, parse_where_predicate, failure);
}

namespace {

// `{subject}: 'static`, the subject written by `subject`.
template <class Subject>
const Node* outlives_static_of(Arena& arena, Subject&& subject, Failure& failure) {
  TokenBuilder tokens(arena);
  subject(tokens);
  tokens.punct(":");
  tokens.lifetime(static_lt());
  return make_predicate(arena, tokens, failure);
}

}  // namespace

const Node* make_generic_param(Arena& arena, const TokenBuilder& tokens, Failure& failure) {
  return parse_built(arena, tokens, parse_generic_param, failure);
}

const Node* make_type(Arena& arena, const TokenBuilder& tokens, Failure& failure) {
  return parse_built(arena, tokens, parse_type, failure);
}

const Node* item_type_at(Arena& arena, const Token& name, const Node& lt, const Vec<const Token*>& args,
                         Failure& failure) {
  TokenBuilder tokens(arena);
  tokens.token(name);
  tokens.punct("<");
  tokens.append(lt);
  for (const Token* arg : args) {
    tokens.punct(",");
    tokens.token(*arg);
  }
  tokens.punct(">");
  return make_type(arena, tokens, failure);
}

const Node* outlives_static(Arena& arena, const Token& name, Failure& failure) {
  return outlives_static_of(arena, [&](TokenBuilder& tokens) { tokens.token(name); }, failure);
}

const Node* outlives_static(Arena& arena, const Node& ty, Failure& failure) {
  return outlives_static_of(arena, [&](TokenBuilder& tokens) { tokens.append(ty); }, failure);
}

const Node* plomeable_with_output(Arena& arena, const Node& static_ty, LifetimeText lt, const Node& lt_ty,
                                  Failure& failure) {
  TokenBuilder tokens(arena);
  tokens.append(static_ty);
  tokens.punct(":");
  tokens.ident("plome");
  tokens.punct("::");
  tokens.ident("Plomeable");
  tokens.punct("<");
  tokens.lifetime(lt);
  tokens.punct(",");
  tokens.ident("Output");
  tokens.punct("=");
  tokens.append(lt_ty);
  tokens.punct(">");
  return make_predicate(arena, tokens, failure);
}

}  // namespace plome
