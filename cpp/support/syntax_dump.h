// The syntax tree as compact text, for tests and tools:
// `(PathType (Path (PathSegment Vec (GenericArgs < ... >))))`.
#pragma once

#include <string>

#include "syntax.h"

namespace plome {

// The node kind's name as written in syntax_kind.def.
const char* kind_name(NodeKind kind);

std::string dump(const Node& node);

}  // namespace plome
