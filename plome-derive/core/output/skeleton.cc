/*
 * Fills token templates with an item's analysis to produce the fragments of an impl. The heads
 * read the parameter lists straight from the analysis, while the signatures and bodies take a
 * RepeatedTrees, which has to be built before them. Heads and signatures stop short of the braces,
 * so what is written next into the same builder must be the body.
 */
#include "skeleton.h"

namespace plome {

namespace {

// Writes `head`, a template of an impl's head whose holes are the item's parameters: $0 {LT},
// $1 {TYPE_PARAMS}, $2 {NAME}, $3 {TYPE_PARAM_NAMES}, $4 {STATIC_BOUNDS}, $5 {WHERE_PREDICATES},
// $6 {LT_BOUNDS}.
void write_impl_head(const Analysis& analysis, Str head, TokenBuilder& out) {
  // The order of this list is the numbering of the holes. Separated lists end without a comma and
  // terminated ones with one, so the three predicate lists can stand side by side. Empty lists
  // leave a trailing comma after the lifetime or a bare `where`, both valid Rust.
  out.write(head, {analysis.lt, Hole::separated(analysis.impl_params), *analysis.name,
                   Hole::separated(analysis.param_args), Hole::terminated(analysis.static_bounds),
                   Hole::terminated(analysis.where_predicates), Hole::terminated(analysis.lt_bounds)});
}

}  // namespace

RepeatedTrees::RepeatedTrees(const Analysis& analysis, Arena& arena) : self_output(arena), core(arena) {
  TokenBuilder out(arena);
  if (analysis.output_is_ambiguous)
    out.write("<Self as plome::Plomeable<$0> > ::Output", {analysis.lt});
  else
    out.write("Self::Output");
  // take() empties the builder, so `core` starts without the tokens just written.
  self_output = out.take();
  out.write("::core", kMixedSite);
  core = out.take();
}

void emit_lifetime_free_impl_head(const Analysis& analysis, TokenBuilder& out) {
  write_impl_head(analysis, "unsafe impl<$0, $1> plome::Plomeable<$0> for $2<$3> where $4 $5 $6", out);
}

void emit_lifetime_impl_head(const Analysis& analysis, TokenBuilder& out) {
  write_impl_head(analysis, "unsafe impl<$0, $1> plome::Plomeable<$0> for $2<'static, $3> where $4 $5 $6", out);
}

void emit_inherent_impl_head(const Analysis& analysis, TokenBuilder& out) {
  write_impl_head(analysis, "impl<$0, $1> $2<'static, $3> where $4 $5 $6", out);
}

void emit_output_type_and_transform_signature(const Analysis& analysis, const RepeatedTrees& trees,
                                              TokenBuilder& out) {
  out.write("type Output = $0<$1, $2> ; #[inline] fn transform(&$1 self) -> &$1 $3",
            {*analysis.name, analysis.lt, Hole::separated(analysis.param_args), trees.self_output});
}

void emit_transform_owned_signature(const RepeatedTrees& trees, TokenBuilder& out) {
  out.write("#[inline] fn transform_owned(self) -> $0", {trees.self_output});
}

void emit_make_signature_from(const RepeatedTrees& trees, TokenBuilder& out) {
  out.write("#[inline] unsafe fn make(from: $0) -> Self", {trees.self_output});
}

void emit_transform_mut_signature(const Analysis& analysis, const RepeatedTrees& trees, TokenBuilder& out) {
  out.write("#[inline] fn transform_mut<$0>(&$1 mut self, f: $0) "
            "where $0: 'static + for<$2> $3::ops::FnOnce(&$2 mut $4)",
            {analysis.closure_type, analysis.lt, analysis.lt2, trees.core, trees.self_output});
}

void emit_transform_mut_cast_body(const RepeatedTrees& trees, TokenBuilder& out) {
  // Rust casts a reference only to a raw pointer of its own type, hence the step through `*mut
  // Self`.
  out.write("{ f(unsafe { &mut *(self as *mut Self as *mut $0) }) }", {trees.self_output});
}

void emit_transmute_from_output(const RepeatedTrees& trees, TokenBuilder& out) {
  // `from` is the parameter named in emit_make_signature_from. The braces around this expression
  // are left to the caller.
  out.write("$0::mem::transmute:: <$1, Self>(from)", {trees.core, trees.self_output});
}

}  // namespace plome
