// The three output forms. Each writes one `unsafe impl` item from the analysis; none decides
// anything.
#pragma once

#include "analysis.h"
#include "token_builder.h"

namespace plome {

// An item without a lifetime parameter: `Output = Self`.
void emit_lifetime_free(const Analysis& analysis, TokenBuilder& out);

// One lifetime parameter: conversions by subtyping, so the compiler proves covariance.
void emit_automatic(const Analysis& analysis, TokenBuilder& out);

// One lifetime parameter and `#[plome(prove_covariance_manually)]`: the analysis' per-field
// demands as checks in never-run code and as predicates.
void emit_manual(const Analysis& analysis, TokenBuilder& out);

}  // namespace plome
