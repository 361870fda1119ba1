// Fuzz target: the lexer on arbitrary bytes. A text that lexes must give balanced groups, one
// position per token, and print (as plome-expand prints) to a text that lexes back to the same
// tokens.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "lexer.h"
#include "rust_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plome;
  lexer::LexResult lexed = lexer::lex(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!lexed.ok()) {
    FUZZ_CHECK(lexed.tokens.size() == 0);
    return 0;
  }
  FUZZ_CHECK(lexed.positions.size() == lexed.tokens.size());
  fuzz::check_balanced(lexed.tokens.tokens());
  for (size_t i = 0; i < lexed.tokens.size(); ++i)
    FUZZ_CHECK(lexed.line_col(input_span(static_cast<uint32_t>(i))) == lexed.positions[i]);

  std::string printed = tools::print_rust(lexed.tokens.tokens());
  lexer::LexResult again = lexer::lex(printed);
  FUZZ_CHECK(again.ok());
  fuzz::check_same_tokens(lexed.tokens.tokens(), again.tokens.tokens());
  return 0;
}
