// Lifetime tools shared by the analysis and the output forms.
#pragma once

#include "arena.h"
#include "str.h"
#include "syntax.h"
#include "syntax_build.h"

namespace plome {

// A copy of `ty` in which every lifetime whose name (raw prefix removed) is `lt_ident` is
// `new_lt`. `ty` is left unchanged; macro bodies and tokens kept as written are not entered.
const Node* replace_lifetime(Arena& arena, Str lt_ident, const Node& ty, LifetimeText new_lt);

// The identifier that stands for the item's lifetime when it declares none.
Str ignored_lifetime_ident();  // "_does_not_matter"

// Whether `text` is a well-formed lifetime: an apostrophe, then an identifier (`r#` allowed
// right after the apostrophe).
bool is_lifetime_text(Str text);

// A lifetime with the given full text. The text must pass
// is_lifetime_text; a caller that cannot know it does checks first.
LifetimeText custom_lt(Arena& arena, Str text);

// `'static`.
LifetimeText static_lt();

}  // namespace plome
