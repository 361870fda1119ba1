// Fuzz target: the parser over arbitrary balanced token buffers (fuzz_tokens.h). Whatever it
// makes of them, it must not crash, a failure must come with a message, and a parsed item must
// hold every input token in order, every node in its kind's layout.
#include <cstdint>

#include "fuzz_check.h"
#include "fuzz_tokens.h"
#include "parser.h"
#include "syntax_dump.h"
#include "token_builder.h"

namespace {

using namespace plome;

// Every token of the input, in order, in the rendering of the parsed node.
void check_round_trip(Arena& arena, const Node& node, const TokenBuffer& input) {
  TokenBuilder out(arena);
  out.append(node);
  const Vec<Token>& rendered = out.tokens();
  FUZZ_CHECK(rendered.size() == input.size());
  for (size_t i = 0; i < rendered.size(); ++i) {
    FUZZ_CHECK(rendered[i].kind == input.tokens()[i].kind);
    FUZZ_CHECK(rendered[i].text == input.tokens()[i].text);
  }
}

void parse_with(bool is_item, const TokenBuffer& input) {
  Arena arena;
  Failure failure(arena);
  const Node* node = is_item ? parse_derive_input(arena, Cursor::over(input), failure)
                             : parse_all(arena, Cursor::over(input), parse_where_predicate, failure);
  if (!node) {
    FUZZ_CHECK(!failure.rejection().messages.empty());
    return;
  }
  check_round_trip(arena, *node, input);
  fuzz::check_layout(*node);
  dump(*node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TokenBuffer input = fuzz::tokens_from_bytes(data, size);
  fuzz::check_balanced(input.tokens());
  parse_with(true, input);
  parse_with(false, input);
  return 0;
}
