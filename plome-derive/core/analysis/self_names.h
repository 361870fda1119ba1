// Names that the field type checker's flags do not cover: the item itself (`Self` or its own
// name) in a field or a bound, and const parameters anywhere in a field's type. The analysis
// reads them to refuse a manual-form field whose proof would require the impl being defined,
// to state the bounds that name `Self` for the item at each lifetime, and to give a field that
// names a const parameter its where-clause demand.
#pragma once

#include "arena.h"
#include "name_set.h"
#include "str.h"
#include "syntax.h"

namespace plome {

// The first token of a path type in `ty` that names the item itself: one that begins with
// `Self`, or `item_name` alone or after `self::` (raw prefix ignored); nullptr when there is
// none. A longer path, an alias and a macro body are not looked into.
const Token* find_item_itself(const Node& ty, Str item_name);

// Whether an identifier token anywhere in `node`, expressions and macro bodies included, is one
// of `names` (raw prefix removed).
bool mentions_any(const Node& node, const NameSet& names);

// Whether such a token stands inside generic arguments (`Sel<N>`, `Sel<{ N + 1 }>`), where it
// decides which impl a trait bound finds; an array length (`[T; N]`) does not count.
bool mentions_any_in_generic_args(const Node& node, const NameSet& names);

// A copy of `node` in which every path type that begins with `Self` names `item_type` instead:
// `Self` becomes `item_type`, `Self::X` becomes `<item_type>::X`. `node` itself when it names no
// `Self` outside macro bodies.
const Node* replace_self(Arena& arena, const Node& node, const Node& item_type);

}  // namespace plome
