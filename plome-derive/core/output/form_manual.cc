// The manually proven covariance form. The conversions are transmutations, so the compiler never
// looks at the item as a whole; instead every field gets a demand of its own. Code in
// `transform` that never runs asks of a field that names the item's lifetime that its type with
// `'static` implement the trait with its type with {LT} as `Output`, and of any other field that
// it be `'static`. A field that names type parameters asks the same in the impl's where clause,
// where the compiler checks it for the type parameters that each use of the impl supplies.
//
// Those demands are about the field types as written, read inside the impl. A name that means
// something else there than in the item (`Self`, which is the item at `'static` inside the impl,
// also through an alias, a projection or a macro; a module-level const beside a dropped const
// parameter) would let them prove a type that is not the real field's. So the same never-run
// code also checks, for each field of a `&mut Self::Output`, that a function returning the
// written type can stand for one returning the real field: with {LT}, where the field names the
// lifetime, that holds only when the type the field's impl produces is a subtype of the real
// field. As written, where it does not: together with the `'static` demand, which reads the real
// field as a subtype of the written type, that makes the two one type, the same at every
// lifetime. No value of a field's type is ever made, so a field of an uninhabited type leaves
// no code after it unreachable, and every check is borrow-checked. The checks of a variant share
// one arm: a match per field would make the compiler's work grow with the square of the fields.
//
//   unsafe impl<{LT}, {TYPE_PARAMS}> plome::Plomeable<{LT}> for {NAME}<'static, {TYPE_PARAM_NAMES}>
//   where {STATIC_BOUNDS} {WHERE_PREDICATES} {LT_BOUNDS} {FIELD_PREDICATES} {
//     type Output = {NAME}<{LT}, {TYPE_PARAM_NAMES}>;
//     #[inline] fn transform(&{LT} self) -> &{LT} Self::Output {
//       if false {
//         <require_plomeable> match self { {SELF_ARMS} }
//         <any> <require_static> match __plome_derive_any::<&{LT} Self::Output>() { {OUTPUT_ARMS} }
//         <place> match __plome_derive_any::<&mut Self::Output>() {
//           {PAT} => { __plome_derive_place(__binding_N, __plome_derive_any::<{place type}>); ... }
//           ...one arm per variant
//         }
//       }
//       unsafe { ::core::mem::transmute::<&{LT} Self, &{LT} Self::Output>(self) }
//     }
//     #[inline] fn transform_owned(self) -> Self::Output {
//       unsafe { ::core::mem::transmute::<Self, Self::Output>(self) }
//     }
//     #[inline] unsafe fn make(from: Self::Output) -> Self {
//       unsafe { ::core::mem::transmute::<Self::Output, Self>(from) }
//     }
//     #[inline] fn transform_mut<F>(&{LT} mut self, f: F)
//     where F: 'static + for<{LT2}> ::core::ops::FnOnce(&{LT2} mut Self::Output)
//     { f(unsafe { &mut *(self as *mut Self as *mut Self::Output) }) }
//   }
#include "forms.h"
#include "pattern.h"
#include "skeleton.h"
#include "str.h"
#include "vec.h"

namespace plome {

namespace {

constexpr Str kRequirePlomeable = "__plome_derive_require_plomeable";
constexpr Str kRequireStatic = "__plome_derive_require_static";

// The check statements of one variant, split by the arm that holds them.
struct VariantChecks {
  explicit VariantChecks(Arena& arena) : plomeable(arena), statics(arena), places(arena) {}
  TokenBuilder plomeable;  // {PLOMEABLE_CHECKS}, for the self arm
  TokenBuilder statics;    // {STATIC_CHECKS}, for the output arm
  TokenBuilder places;     // the place checks, for the place arm
};

// The arms of the three matches, one per variant each.
struct Arms {
  explicit Arms(Arena& arena) : self_arms(arena), output_arms(arena), place_arms(arena) {}
  TokenBuilder self_arms;    // {SELF_ARMS}
  TokenBuilder output_arms;  // {OUTPUT_ARMS}
  TokenBuilder place_arms;   // one arm per variant over a `&mut Self::Output`
};

// `match __plome_derive_any::<{ref}Self::Output>()`, `{ref}` being `&{LT}` or `&mut`.
template <class Ref>
void emit_match_any_output(const RepeatedTrees& trees, Ref&& ref, TokenBuilder& out) {
  out.ident("match");
  out.ident("__plome_derive_any");
  out.punct("::");
  out.punct("<");
  ref();
  out.append_trees(trees.self_output);
  out.punct(">");
  out.empty_group(Delimiter::Paren);
}

// `(&raw const {BINDING});`, the argument located at the field's type like the callee, so
// that the compiler reports the call there.
void emit_raw_borrow_argument(const Binding& binding, TokenBuilder& out) {
  Span span = binding.facts.check_span;
  out.group(Delimiter::Paren, [&] {
    out.punct("&", span);
    out.ident("raw", span);
    out.ident("const", span);
    out.ident(binding.name, span);
  }, span);
  out.punct(";");
}

// `__plome_derive_require_plomeable::<{LT}, {FIELD_TYPE_STATIC}, {FIELD_TYPE_LT}>(&raw const {BINDING});`
// or `__plome_derive_require_static::<{LT}, {FIELD_TYPE_STATIC}>(&raw const {BINDING});`
void emit_require_check(const Analysis& analysis, const Binding& binding, TokenBuilder& out) {
  const FieldFacts& facts = binding.facts;
  Span span = facts.check_span;
  bool plomeable = facts.demand == DemandKind::Plomeable;
  out.ident(plomeable ? kRequirePlomeable : kRequireStatic, span);
  out.punct("::", span);
  out.punct("<", span);
  out.lifetime(analysis.lt.text, span);
  out.punct(",", span);
  out.append(*facts.static_type);
  if (plomeable) {
    out.punct(",", span);
    out.append(*facts.lt_type);
  }
  out.punct(">", span);
  emit_raw_borrow_argument(binding, out);
}

// `__plome_derive_place({BINDING}, __plome_derive_any::<{place type}>);` The binding refers by
// `&mut` to the real field of `Output`, which fixes the helper's type to that field's exactly;
// the function item then coerces to a function returning it exactly when the place type is a
// subtype of the field's type.
void emit_place_check(const Binding& binding, TokenBuilder& out) {
  Span span = binding.facts.check_span;
  out.ident("__plome_derive_place", span);
  out.group(Delimiter::Paren, [&] {
    out.ident(binding.name, span);
    out.punct(",", span);
    out.ident("__plome_derive_any", span);
    out.punct("::", span);
    out.punct("<", span);
    out.append(*binding.facts.place_type());
    out.punct(">", span);
  }, span);
  out.punct(";");
}

// `{PAT} => { {checks} }`
void emit_arm(const Vec<Token>& pattern, const Vec<Token>& checks, TokenBuilder& out) {
  out.append_trees(pattern);
  out.punct("=>");
  out.group(Delimiter::Brace, [&] { out.append_trees(checks); });
}

void emit_checks(const Analysis& analysis, const Binding& binding, VariantChecks& checks) {
  bool plomeable = binding.facts.demand == DemandKind::Plomeable;
  emit_require_check(analysis, binding, plomeable ? checks.plomeable : checks.statics);
  emit_place_check(binding, checks.places);
}

// The arms of one variant, from its bindings' demands.
void emit_variant_arms(const Analysis& analysis, const VariantView& variant, Arms& arms) {
  VariantChecks checks(arms.self_arms.arena());
  for (const Binding& binding : variant.bindings) emit_checks(analysis, binding, checks);
  TokenBuilder pattern(arms.self_arms.arena());
  append_pattern(variant, pattern);
  emit_arm(pattern.tokens(), checks.plomeable.tokens(), arms.self_arms);
  emit_arm(pattern.tokens(), checks.statics.tokens(), arms.output_arms);
  emit_arm(pattern.tokens(), checks.places.tokens(), arms.place_arms);
}

// `#[allow(dead_code)] fn {name}<{LT}: {LT}, T: {bound},>(_: *const &{LT} T) {}`: the
// parameter is `_`, so that no constant of the user's can stand where its name would be.
template <class Bound>
void emit_requirement(const Analysis& analysis, Str name, Bound&& bound, TokenBuilder& out) {
  out.punct("#");
  out.group(Delimiter::Bracket, [&] {
    out.ident("allow");
    out.group(Delimiter::Paren, [&] { out.ident("dead_code"); });
  });
  out.ident("fn");
  out.ident(name);
  out.punct("<");
  out.lifetime(analysis.lt);
  out.punct(":");
  out.lifetime(analysis.lt);
  out.punct(",");
  out.ident("T");
  out.punct(":");
  bound();
  out.punct(",");
  out.punct(">");
  out.group(Delimiter::Paren, [&] {
    out.ident("_");
    out.punct(":");
    out.punct("*");
    out.ident("const");
    out.punct("&");
    out.lifetime(analysis.lt);
    out.ident("T");
  });
  out.empty_group(Delimiter::Brace);
}

// The requirement with `T: plome::Plomeable<{LT}, Output = O>, O`.
void emit_require_plomeable(const Analysis& analysis, TokenBuilder& out) {
  emit_requirement(analysis, kRequirePlomeable, [&] {
    out.ident("plome");
    out.punct("::");
    out.ident("Plomeable");
    out.punct("<");
    out.lifetime(analysis.lt);
    out.punct(",");
    out.ident("Output");
    out.punct("=");
    out.ident("O");
    out.punct(">");
    out.punct(",");
    out.ident("O");
  }, out);
}

// The requirement with `T: 'static`.
void emit_require_static(const Analysis& analysis, TokenBuilder& out) {
  emit_requirement(analysis, kRequireStatic, [&] { out.lifetime(static_lt()); }, out);
}

// `fn __plome_derive_any<X>() -> X { loop {} }`: a value of any type, for code that never runs.
// A `loop {}` written in `transform` itself would make the code after it dead, and the borrow
// checker does not look at dead code. It is called only for references, which are inhabited;
// for a field's type it is passed as a function, never called.
void emit_any(TokenBuilder& out) {
  out.ident("fn");
  out.ident("__plome_derive_any");
  out.punct("<");
  out.ident("X");
  out.punct(">");
  out.empty_group(Delimiter::Paren);
  out.punct("->");
  out.ident("X");
  out.group(Delimiter::Brace, [&] {
    out.ident("loop");
    out.empty_group(Delimiter::Brace);
  });
}

// `#[allow(dead_code)] fn __plome_derive_place<X>(_: &mut X, _: fn() -> X) {}`
void emit_place(TokenBuilder& out) {
  out.punct("#");
  out.group(Delimiter::Bracket, [&] {
    out.ident("allow");
    out.group(Delimiter::Paren, [&] { out.ident("dead_code"); });
  });
  out.ident("fn");
  out.ident("__plome_derive_place");
  out.punct("<");
  out.ident("X");
  out.punct(">");
  out.group(Delimiter::Paren, [&] {
    out.ident("_");
    out.punct(":");
    out.punct("&");
    out.ident("mut");
    out.ident("X");
    out.punct(",");
    out.ident("_");
    out.punct(":");
    out.ident("fn");
    out.empty_group(Delimiter::Paren);
    out.punct("->");
    out.ident("X");
  });
  out.empty_group(Delimiter::Brace);
}

// `::core::mem::transmute::<{from}, {to}>({arg})`
template <class From, class To>
void emit_transmute(const RepeatedTrees& trees, From&& from, To&& to, Str arg, TokenBuilder& out) {
  out.append_trees(trees.core);
  out.write("::mem::transmute");
  out.punct("::");
  out.punct("<");
  from();
  out.punct(",");
  to();
  out.punct(">");
  out.group(Delimiter::Paren, [&] { out.ident(arg); });
}

void emit_manual_transform(const Analysis& analysis, const RepeatedTrees& trees, const Arms& arms, TokenBuilder& out) {
  out.ident("if");
  out.ident("false");
  out.group(Delimiter::Brace, [&] {
    emit_require_plomeable(analysis, out);
    out.ident("match");
    out.ident("self");
    out.group(Delimiter::Brace, [&] { out.append_trees(arms.self_arms.tokens()); });
    emit_any(out);
    emit_require_static(analysis, out);
    emit_match_any_output(
      trees,
        [&] {
          out.punct("&");
          out.lifetime(analysis.lt);
        },
        out);
    out.group(Delimiter::Brace, [&] { out.append_trees(arms.output_arms.tokens()); });
    emit_place(out);
    emit_match_any_output(
        trees,
        [&] {
          out.punct("&");
          out.ident("mut");
        },
        out);
    out.group(Delimiter::Brace, [&] { out.append_trees(arms.place_arms.tokens()); });
  });

  out.ident("unsafe");
  out.group(Delimiter::Brace, [&] {
    emit_transmute(
        trees,
        [&] {
          out.punct("&");
          out.lifetime(analysis.lt);
          out.ident("Self");
        },
        [&] {
          out.punct("&");
          out.lifetime(analysis.lt);
          out.append_trees(trees.self_output);
        },
        "self", out);
  });
}

void emit_manual_body(const Analysis& analysis, const RepeatedTrees& trees, const Arms& arms, TokenBuilder& out) {
  emit_output_type_and_transform_signature(analysis, trees, out);
  out.group(Delimiter::Brace, [&] { emit_manual_transform(analysis, trees, arms, out); });

  emit_transform_owned_signature(trees, out);
  out.group(Delimiter::Brace, [&] {
    out.ident("unsafe");
    out.group(Delimiter::Brace, [&] {
      emit_transmute(trees, [&] { out.ident("Self"); }, [&] { out.append_trees(trees.self_output); }, "self", out);
    });
  });

  emit_make_signature_from(trees, out);
  out.group(Delimiter::Brace, [&] {
    out.ident("unsafe");
    out.group(Delimiter::Brace, [&] { emit_transmute_from_output(trees, out); });
  });

  emit_transform_mut_signature(analysis, trees, out);
  emit_transform_mut_cast_body(trees, out);
}

}  // namespace

void emit_manual(const Analysis& analysis, TokenBuilder& out) {
  RepeatedTrees trees(analysis, out.arena());
  Arms arms(out.arena());
  for (const VariantView& variant : analysis.structure.variants) emit_variant_arms(analysis, variant, arms);
  emit_lifetime_impl_head(analysis, out);
  for (const VariantView& variant : analysis.structure.variants) {
    for (const Binding& binding : variant.bindings) {
      if (!binding.facts.predicate) continue;
      out.append(*binding.facts.predicate);
      out.punct(",");
    }
  }
  out.group(Delimiter::Brace, [&] { emit_manual_body(analysis, trees, arms, out); });
}

}  // namespace plome
