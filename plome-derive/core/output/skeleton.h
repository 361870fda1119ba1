// The pieces of the impl that the three output forms share: the header, the head of the where
// clause, the item's type with its arguments, `#[inline]`, the signatures that are alike in
// every form, and the `::core` paths. Each function writes the Rust shown above it.
#pragma once

#include "analysis.h"
#include "token_builder.h"

namespace plome {

// `<{LT}, {TYPE_PARAMS}>`
void emit_impl_params(const Analysis& analysis, TokenBuilder& out);

// `unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for`
void emit_impl_header(const Analysis& analysis, TokenBuilder& out);

// `where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS}`, every predicate followed by `,`.
void emit_where_head(const Analysis& analysis, TokenBuilder& out);

// `{NAME}<{TYPE_PARAM_NAMES}>`
void emit_item_type(const Analysis& analysis, TokenBuilder& out);

// `{NAME}<{lt}, {TYPE_PARAM_NAMES}>`: the item with `lt` as its lifetime argument.
void emit_item_type_with_lt(const Analysis& analysis, LifetimeText lt, TokenBuilder& out);

// The head shared by the two forms with a lifetime:
// `unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
//  where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS}`
void emit_lifetime_impl_head(const Analysis& analysis, TokenBuilder& out);

// The same head for an inherent impl of the item at `'static`:
// `impl<{LT}, {TYPE_PARAMS}> {NAME}<'static, {TYPE_PARAM_NAMES}> where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS}`
void emit_inherent_impl_head(const Analysis& analysis, TokenBuilder& out);

// `type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;`
void emit_output_type_with_lt(const Analysis& analysis, TokenBuilder& out);

// `#[inline]`
void emit_inline(TokenBuilder& out);

// `Self::Output`, or `<Self as plome::Plomeable<{LT}>>::Output` for an enum with a variant called
// `Output`, where `Self::Output` would be ambiguous (the deny-by-default lint
// `ambiguous_associated_items`).
void emit_self_output(const Analysis& analysis, TokenBuilder& out);

// `#[inline] fn transform(&{LT} self) -> &{LT} Self::Output`
void emit_transform_signature_with_lt(const Analysis& analysis, TokenBuilder& out);

// `#[inline] fn transform_owned(self) -> Self::Output`
void emit_transform_owned_signature(const Analysis& analysis, TokenBuilder& out);

// `#[inline] unsafe fn make(from: Self::Output) -> Self`
void emit_make_signature_from(const Analysis& analysis, TokenBuilder& out);

// `#[inline] fn transform_mut<F>(&{LT} mut self, f: F)
//  where F: 'static + for<{LT2}> ::core::ops::FnOnce(&{LT2} mut Self::Output)`,
// the closure type named as the analysis chose. The trait's path is absolute, so that a trait
// of the user's called `FnOnce` does not take its place.
void emit_transform_mut_signature(const Analysis& analysis, TokenBuilder& out);

// `{ f(unsafe { &mut *(self as *mut Self as *mut Self::Output) }) }`: no local, so that no
// constant of the user's can stand where its name would be a binding.
void emit_transform_mut_cast_body(const Analysis& analysis, TokenBuilder& out);

// `::core`, at the mixed site: with the caller's span, an edition-2015 crate would look for
// `core` in its own crate root.
void emit_core_root(TokenBuilder& out);

// `::core::mem::transmute`. The leading `::` and `core` resolve at the mixed site: with the
// caller's span, an edition-2015 crate would look for `core` in its own crate root.
void emit_transmute_path(TokenBuilder& out);

// `::core::mem::transmute::<Self::Output, Self>(from)`: the body of `make`.
void emit_transmute_from_output(const Analysis& analysis, TokenBuilder& out);

}  // namespace plome
