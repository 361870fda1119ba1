#include "skeleton.h"

namespace plome {

namespace {

// `'static`, written by the templates as a literal lifetime.
constexpr LifetimeText kStaticLt{"'static"};

// `plome::Plomeable<{LT}`, the generic arguments left open for the caller.
void emit_trait_path_open(const Analysis& analysis, TokenBuilder& out) {
  out.ident("plome");
  out.punct("::");
  out.ident("Plomeable");
  out.punct("<");
  out.lifetime(analysis.lt.text);
}

// `, {TYPE_PARAM_NAMES}` without a comma after the last one.
void emit_type_param_names(const Analysis& analysis, TokenBuilder& out) {
  for (size_t i = 0; i < analysis.param_args.size(); ++i) {
    if (i > 0) out.punct(",");
    out.token(*analysis.param_args[i]);
  }
}

}  // namespace

void emit_impl_header(const Analysis& analysis, TokenBuilder& out) {
  // unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for
  out.ident("unsafe");
  out.ident("impl");
  out.punct("<");
  out.lifetime(analysis.lt.text);
  out.punct(",");
  for (size_t i = 0; i < analysis.impl_params.size(); ++i) {
    if (i > 0) out.punct(",");
    out.append(*analysis.impl_params[i]);
  }
  out.punct(">");
  emit_trait_path_open(analysis, out);
  out.punct(">");
  out.ident("for");
}

void emit_where_head(const Analysis& analysis, TokenBuilder& out) {
  // where {STATIC_BOUNDS} {WHERE_PREDICATES}
  out.ident("where");
  for (const Node* bound : analysis.static_bounds) {
    out.append(*bound);
    out.punct(",");
  }
  for (const Node* predicate : analysis.where_predicates) {
    out.append(*predicate);
    out.punct(",");
  }
  for (const Node* predicate : analysis.lt_bounds) {
    out.append(*predicate);
    out.punct(",");
  }
}

void emit_item_type(const Analysis& analysis, TokenBuilder& out) {
  // {NAME}<{TYPE_PARAM_NAMES}>
  out.token(*analysis.name);
  out.punct("<");
  emit_type_param_names(analysis, out);
  out.punct(">");
}

void emit_item_type_with_lt(const Analysis& analysis, LifetimeText lt, TokenBuilder& out) {
  // {NAME}<{lt}, {TYPE_PARAM_NAMES}>
  out.token(*analysis.name);
  out.punct("<");
  out.lifetime(lt.text);
  out.punct(",");
  emit_type_param_names(analysis, out);
  out.punct(">");
}

void emit_lifetime_impl_head(const Analysis& analysis, TokenBuilder& out) {
  // unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
  // where {STATIC_BOUNDS} {WHERE_PREDICATES}
  emit_impl_header(analysis, out);
  emit_item_type_with_lt(analysis, kStaticLt, out);
  emit_where_head(analysis, out);
}

void emit_output_type_with_lt(const Analysis& analysis, TokenBuilder& out) {
  // type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
  out.ident("type");
  out.ident("Output");
  out.punct("=");
  emit_item_type_with_lt(analysis, analysis.lt, out);
  out.punct(";");
}

void emit_inline(TokenBuilder& out) {
  // #[inline]
  out.punct("#");
  out.open(Delimiter::Bracket);
  out.ident("inline");
  out.close();
}

void emit_self_output(TokenBuilder& out) {
  // Self::Output
  out.ident("Self");
  out.punct("::");
  out.ident("Output");
}

void emit_transform_signature_with_lt(const Analysis& analysis, TokenBuilder& out) {
  // #[inline] fn transform(&{LT} self) -> &{LT} Self::Output
  emit_inline(out);
  out.ident("fn");
  out.ident("transform");
  out.open(Delimiter::Paren);
  out.punct("&");
  out.lifetime(analysis.lt.text);
  out.ident("self");
  out.close();
  out.punct("->");
  out.punct("&");
  out.lifetime(analysis.lt.text);
  emit_self_output(out);
}

void emit_transform_owned_signature(TokenBuilder& out) {
  // #[inline] fn transform_owned(self) -> Self::Output
  emit_inline(out);
  out.ident("fn");
  out.ident("transform_owned");
  out.open(Delimiter::Paren);
  out.ident("self");
  out.close();
  out.punct("->");
  emit_self_output(out);
}

void emit_make_signature_from(TokenBuilder& out) {
  // #[inline] unsafe fn make(from: Self::Output) -> Self
  emit_inline(out);
  out.ident("unsafe");
  out.ident("fn");
  out.ident("make");
  out.open(Delimiter::Paren);
  out.ident("from");
  out.punct(":");
  emit_self_output(out);
  out.close();
  out.punct("->");
  out.ident("Self");
}

Str transform_mut_param_name(Arena& arena, const TypeParamSet& type_params,
                                          const NameSet& const_params) {
  Str name = "F";
  while (type_params.count(name) || const_params.count(name)) name = arena.concat({"_", name});
  return name;
}

void emit_transform_mut_signature(const Analysis& analysis, TokenBuilder& out) {
  Str f_type = transform_mut_param_name(out.arena(), analysis.type_params, analysis.const_params);
  // #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
  // where F: 'static + for<{LT2}> FnOnce(&{LT2} mut Self::Output)
  emit_inline(out);
  out.ident("fn");
  out.ident("transform_mut");
  out.punct("<");
  out.ident(f_type);
  out.punct(">");
  out.open(Delimiter::Paren);
  out.punct("&");
  out.lifetime(analysis.lt.text);
  out.ident("mut");
  out.ident("self");
  out.punct(",");
  out.ident("f");
  out.punct(":");
  out.ident(f_type);
  out.close();
  out.ident("where");
  out.ident(f_type);
  out.punct(":");
  out.lifetime(kStaticLt.text);
  out.punct("+");
  out.ident("for");
  out.punct("<");
  out.lifetime(analysis.lt2.text);
  out.punct(">");
  out.ident("FnOnce");
  out.open(Delimiter::Paren);
  out.punct("&");
  out.lifetime(analysis.lt2.text);
  out.ident("mut");
  emit_self_output(out);
  out.close();
}

void emit_transform_mut_cast_body(TokenBuilder& out) {
  // { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
  out.open(Delimiter::Brace);
  out.ident("let");
  out.ident("y");
  out.punct("=");
  out.ident("unsafe");
  out.open(Delimiter::Brace);
  out.punct("&");
  out.ident("mut");
  out.punct("*");
  out.open(Delimiter::Paren);
  out.ident("self");
  out.ident("as");
  out.punct("*");
  out.ident("mut");
  out.ident("Self");
  out.ident("as");
  out.punct("*");
  out.ident("mut");
  emit_self_output(out);
  out.close();
  out.close();
  out.punct(";");
  out.ident("f");
  out.open(Delimiter::Paren);
  out.ident("y");
  out.close();
  out.close();
}

void emit_transmute_path(TokenBuilder& out) {
  // ::core::mem::transmute
  out.punct("::", kMixedSite);
  out.ident("core", kMixedSite);
  out.punct("::");
  out.ident("mem");
  out.punct("::");
  out.ident("transmute");
}

void emit_transmute_from_output(TokenBuilder& out) {
  // ::core::mem::transmute::<Self::Output, Self>(from)
  emit_transmute_path(out);
  out.punct("::");
  out.punct("<");
  emit_self_output(out);
  out.punct(",");
  out.ident("Self");
  out.punct(">");
  out.open(Delimiter::Paren);
  out.ident("from");
  out.close();
}

void append_tokens(const Vec<Token>& tokens, TokenBuilder& out) { out.trees(tokens); }

}  // namespace plome
