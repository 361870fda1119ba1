// Placeholder generator until the analysis lands: emits nothing.
#include "lib.h"

namespace plome {

Expansion plomeable_derive_impl(Arena&, const Node&) { return Expansion{}; }

}  // namespace plome
