// The generator: the analysis, the choice of form, and the chosen form's tokens.
#pragma once

#include "arena.h"
#include "expansion.h"
#include "syntax.h"

namespace plome {

Expansion plomeable_derive_impl(Arena& arena, const Node& item);

}  // namespace plome
