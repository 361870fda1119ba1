// The three output forms. Each writes one `unsafe impl` item from the analysis; none decides
// anything.
#pragma once

#include "analysis.h"
#include "str.h"
#include "token_builder.h"

namespace plome {

// An item without a lifetime parameter: `Output = Self`.
void emit_lifetime_free(const Analysis& analysis, TokenBuilder& out);

// One lifetime parameter: conversions by subtyping, so the compiler proves covariance.
void emit_automatic(const Analysis& analysis, TokenBuilder& out);

// One lifetime parameter and `#[plome(prove_covariance_manually)]`: per-field demands.
// Returns false with *panic set on an internal consistency failure.
bool emit_manual(Arena& arena, const Analysis& analysis, TokenBuilder& out, Str* panic);

}  // namespace plome
