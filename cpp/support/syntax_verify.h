// The layout check of syntax trees: every node's children must be what syntax_kind.def gives
// its kind, since the views and the rest of the core read children by position and check
// nothing. The tests and the fuzzers run it on every tree they parse or build; the derive never
// does, so it lives with the test support and costs the users' builds nothing.
//
//   std::string problem = verify(*node);  // "" when the whole subtree fits
//
// A problem names the first node that does not fit (depth first, parents before children), what
// is wrong, and where the node sits: "Variant: child 0 (`=`) does not fit its layout: Attr*
// Visibility? name (NamedFields | TupleFields)? Discriminant? (in EnumItem > VariantList)".
#pragma once

#include <string>

#include "syntax.h"

namespace plome {

std::string verify(const Node& root);

}  // namespace plome
