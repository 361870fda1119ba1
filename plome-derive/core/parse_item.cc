// Placeholder until the item grammar lands: takes any input as a struct kept as written.
#include "parser.h"

namespace plome {

bool parse_item(Parser& p) {
  p.start(NodeKind::StructItem);
  while (!p.at_end()) p.bump_tree();
  p.finish();
  return true;
}

bool parse_where_predicate(Parser& p) { return p.error_here("expected where predicate"); }

}  // namespace plome
