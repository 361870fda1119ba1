// Syntax that the derive writes itself, built as nodes (syntax_build.h), so that the analysis
// holds these nodes like the item's and the forms render both alike.
#pragma once

#include "arena.h"
#include "lifetimes.h"
#include "syntax.h"
#include "vec.h"

namespace plome {

// `{name}: 'static`; the name is the input's own token, keeping its span.
[[nodiscard]] const Node* outlives_static(Arena& arena, const Token& name);
// `{ty}: 'static`
[[nodiscard]] const Node* outlives_static(Arena& arena, const Node& ty);
// `{name}<{lt}, {args}>`: the item's type with the given lifetime node and parameter names.
[[nodiscard]] const Node* item_type_at(Arena& arena, const Token& name, const Node& lt,
                                       const Vec<const Token*>& args);
// `{static_ty}: plome::Plomeable<{lt}, Output = {lt_ty}>`
[[nodiscard]] const Node* plomeable_with_output(Arena& arena, const Node& static_ty, LifetimeText lt,
                                                const Node& lt_ty);

}  // namespace plome
