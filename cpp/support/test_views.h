// Views over the syntax tree that only tests read: the derive never asks an attribute's style or
// a generic parameter's default, yet the tests check that the tree keeps both where they belong.
#pragma once

#include <stdint.h>

#include "syntax.h"

namespace plome {

enum class AttrStyle : uint8_t { Outer, Inner };

// `#[..]` or `#![..]`.
AttrStyle attr_style(const Node& attr);
// The default type or value of a TypeParam or ConstParam, or nullptr.
const Node* generic_param_default(const Node& param);

}  // namespace plome
