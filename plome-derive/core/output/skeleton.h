// The pieces of the impl that the three output forms share: the heads of the impls, the
// signatures that are alike in every form, and the token trees that an impl writes several times.
// Each function writes the Rust shown above it.
#pragma once

#include "analysis.h"
#include "token_builder.h"

namespace plome {

// What an impl writes several times, made once per call, for the templates' holes.
struct RepeatedTrees {
  RepeatedTrees(const Analysis& analysis, Arena& arena);

  // `Self::Output`, or `<Self as plome::Plomeable<{LT}>>::Output` for an enum with a variant
  // called `Output`, where `Self::Output` would be ambiguous (the deny-by-default lint
  // `ambiguous_associated_items`).
  Vec<Token> self_output;
  // `::core`, at the mixed site: with the caller's span, an edition-2015 crate would look for
  // `core` in its own crate root.
  Vec<Token> core;
};

// The head of the lifetime-free form:
// `unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<{TYPE_PARAM_NAMES}>
//  where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS}`, every predicate followed by `,`.
void emit_lifetime_free_impl_head(const Analysis& analysis, TokenBuilder& out);

// The head shared by the two forms with a lifetime:
// `unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
//  where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS}`
void emit_lifetime_impl_head(const Analysis& analysis, TokenBuilder& out);

// The same head for an inherent impl of the item at `'static`:
// `impl<{LT}, {TYPE_PARAMS}> {NAME}<'static, {TYPE_PARAM_NAMES}> where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS}`
void emit_inherent_impl_head(const Analysis& analysis, TokenBuilder& out);

// `type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>; #[inline] fn transform(&{LT} self) -> &{LT} Self::Output`
void emit_output_type_and_transform_signature(const Analysis& analysis, const RepeatedTrees& trees,
                                              TokenBuilder& out);

// `#[inline] fn transform_owned(self) -> Self::Output`
void emit_transform_owned_signature(const RepeatedTrees& trees, TokenBuilder& out);

// `#[inline] unsafe fn make(from: Self::Output) -> Self`
void emit_make_signature_from(const RepeatedTrees& trees, TokenBuilder& out);

// `#[inline] fn transform_mut<F>(&{LT} mut self, f: F)
//  where F: 'static + for<{LT2}> ::core::ops::FnOnce(&{LT2} mut Self::Output)`,
// the closure type named as the analysis chose. The trait's path is absolute, so that a trait
// of the user's called `FnOnce` does not take its place.
void emit_transform_mut_signature(const Analysis& analysis, const RepeatedTrees& trees, TokenBuilder& out);

// `{ f(unsafe { &mut *(self as *mut Self as *mut Self::Output) }) }`: no local, so that no
// constant of the user's can stand where its name would be a binding.
void emit_transform_mut_cast_body(const RepeatedTrees& trees, TokenBuilder& out);

// `::core::mem::transmute::<Self::Output, Self>(from)`: the body of `make`.
void emit_transmute_from_output(const RepeatedTrees& trees, TokenBuilder& out);

}  // namespace plome
