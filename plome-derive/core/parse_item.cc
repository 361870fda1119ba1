// Placeholder until the item grammar lands: accepts any input as an empty struct.
#include "parser.h"

namespace plome {

const Node* parse_derive_input(Arena& arena, Cursor, Error*) { return make_node(arena, NodeKind::StructItem, nullptr, 0); }

}  // namespace plome
