#include "skeleton.h"

namespace plome {

namespace {

// `plome::Plomeable<{LT}`, the generic arguments left open for the caller.
void emit_trait_path_open(const Analysis& analysis, TokenBuilder& out) {
  out.ident("plome");
  out.punct("::");
  out.ident("Plomeable");
  out.punct("<");
  out.lifetime(analysis.lt);
}

}  // namespace

void emit_impl_params(const Analysis& analysis, TokenBuilder& out) {
  out.punct("<");
  out.lifetime(analysis.lt);
  out.punct(",");
  out.append_separated(analysis.impl_params, ",");
  out.punct(">");
}

void emit_impl_header(const Analysis& analysis, TokenBuilder& out) {
  out.ident("unsafe");
  out.ident("impl");
  emit_impl_params(analysis, out);
  emit_trait_path_open(analysis, out);
  out.punct(">");
  out.ident("for");
}

void emit_where_head(const Analysis& analysis, TokenBuilder& out) {
  out.ident("where");
  out.append_terminated(analysis.static_bounds, ",");
  out.append_terminated(analysis.where_predicates, ",");
  out.append_terminated(analysis.lt_bounds, ",");
}

void emit_item_type(const Analysis& analysis, TokenBuilder& out) {
  out.token(*analysis.name);
  out.punct("<");
  out.append_separated(analysis.param_args, ",");
  out.punct(">");
}

void emit_item_type_with_lt(const Analysis& analysis, LifetimeText lt, TokenBuilder& out) {
  out.token(*analysis.name);
  out.punct("<");
  out.lifetime(lt);
  out.punct(",");
  out.append_separated(analysis.param_args, ",");
  out.punct(">");
}

void emit_lifetime_impl_head(const Analysis& analysis, TokenBuilder& out) {
  emit_impl_header(analysis, out);
  emit_item_type_with_lt(analysis, static_lt(), out);
  emit_where_head(analysis, out);
}

void emit_inherent_impl_head(const Analysis& analysis, TokenBuilder& out) {
  out.ident("impl");
  emit_impl_params(analysis, out);
  emit_item_type_with_lt(analysis, static_lt(), out);
  emit_where_head(analysis, out);
}

void emit_output_type_with_lt(const Analysis& analysis, TokenBuilder& out) {
  out.ident("type");
  out.ident("Output");
  out.punct("=");
  emit_item_type_with_lt(analysis, analysis.lt, out);
  out.punct(";");
}

void emit_inline(TokenBuilder& out) {
  out.punct("#");
  out.group(Delimiter::Bracket, [&] { out.ident("inline"); });
}

void emit_self_output(const Analysis& analysis, TokenBuilder& out) {
  if (!analysis.output_is_ambiguous) {
    out.ident("Self");
  } else {
    out.punct("<");
    out.ident("Self");
    out.ident("as");
    emit_trait_path_open(analysis, out);
    out.punct(">");
    out.punct(">");
  }
  out.punct("::");
  out.ident("Output");
}

void emit_transform_signature_with_lt(const Analysis& analysis, TokenBuilder& out) {
  emit_inline(out);
  out.ident("fn");
  out.ident("transform");
  out.group(Delimiter::Paren, [&] {
    out.punct("&");
    out.lifetime(analysis.lt);
    out.ident("self");
  });
  out.punct("->");
  out.punct("&");
  out.lifetime(analysis.lt);
  emit_self_output(analysis, out);
}

void emit_transform_owned_signature(const Analysis& analysis, TokenBuilder& out) {
  emit_inline(out);
  out.ident("fn");
  out.ident("transform_owned");
  out.group(Delimiter::Paren, [&] { out.ident("self"); });
  out.punct("->");
  emit_self_output(analysis, out);
}

void emit_make_signature_from(const Analysis& analysis, TokenBuilder& out) {
  emit_inline(out);
  out.ident("unsafe");
  out.ident("fn");
  out.ident("make");
  out.group(Delimiter::Paren, [&] {
    out.ident("from");
    out.punct(":");
    emit_self_output(analysis, out);
  });
  out.punct("->");
  out.ident("Self");
}

void emit_transform_mut_signature(const Analysis& analysis, TokenBuilder& out) {
  Str f = analysis.closure_type;
  emit_inline(out);
  out.ident("fn");
  out.ident("transform_mut");
  out.punct("<");
  out.ident(f);
  out.punct(">");
  out.group(Delimiter::Paren, [&] {
    out.punct("&");
    out.lifetime(analysis.lt);
    out.ident("mut");
    out.ident("self");
    out.punct(",");
    out.ident("f");
    out.punct(":");
    out.ident(f);
  });
  out.ident("where");
  out.ident(f);
  out.punct(":");
  out.lifetime(static_lt());
  out.punct("+");
  out.ident("for");
  out.punct("<");
  out.lifetime(analysis.lt2);
  out.punct(">");
  emit_core_root(out);
  out.punct("::");
  out.ident("ops");
  out.punct("::");
  out.ident("FnOnce");
  out.group(Delimiter::Paren, [&] {
    out.punct("&");
    out.lifetime(analysis.lt2);
    out.ident("mut");
    emit_self_output(analysis, out);
  });
}

void emit_transform_mut_cast_body(const Analysis& analysis, TokenBuilder& out) {
  out.group(Delimiter::Brace, [&] {
    out.ident("f");
    out.group(Delimiter::Paren, [&] {
      out.ident("unsafe");
      out.group(Delimiter::Brace, [&] {
        out.punct("&");
        out.ident("mut");
        out.punct("*");
        out.group(Delimiter::Paren, [&] {
          out.ident("self");
          out.ident("as");
          out.punct("*");
          out.ident("mut");
          out.ident("Self");
          out.ident("as");
          out.punct("*");
          out.ident("mut");
          emit_self_output(analysis, out);
        });
      });
    });
  });
}

void emit_core_root(TokenBuilder& out) {
  out.punct("::", kMixedSite);
  out.ident("core", kMixedSite);
}

void emit_transmute_path(TokenBuilder& out) {
  emit_core_root(out);
  out.punct("::");
  out.ident("mem");
  out.punct("::");
  out.ident("transmute");
}

void emit_transmute_from_output(const Analysis& analysis, TokenBuilder& out) {
  emit_transmute_path(out);
  out.punct("::");
  out.punct("<");
  emit_self_output(analysis, out);
  out.punct(",");
  out.ident("Self");
  out.punct(">");
  out.group(Delimiter::Paren, [&] { out.ident("from"); });
}

}  // namespace plome
