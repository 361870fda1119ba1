// The match pattern that binds a variant's fields, as the structure view says.
#pragma once

#include "structure.h"
#include "token_builder.h"

namespace plome {

// `Name { field: __binding_0, }`, `Name(__binding_0,)`, `Name`, with `Prefix::` for an enum
// variant; each binding in its style (`ref mut __binding_0`, `__binding_0`, ...).
void append_pattern(const VariantView& variant, TokenBuilder& out);

}  // namespace plome
