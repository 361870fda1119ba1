// The core's Str on standard streams, for test messages (gtest prints values with `<<`).
#pragma once

#include <ostream>

#include "str.h"

namespace plome {

inline std::ostream& operator<<(std::ostream& out, Str text) { return out.write(text.data(), text.size()); }

}  // namespace plome
