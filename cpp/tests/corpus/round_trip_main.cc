// corpus_round_trip FILE...: every struct, enum and union of real-world source files, parsed as
// the derive's input and rendered back, gives exactly the tokens the derive received. Prints
// each item that does not, at its file:line:col, and exits 1 if there was one.
#include <cstdio>
#include <string>
#include <vector>

#include "file_io.h"
#include "item_finder.h"
#include "lexer.h"
#include "round_trip.h"

namespace {

using namespace plome;

// The mismatches of one file's items; a file that cannot be read or lexed counts as one.
int check_file(const char* path, size_t* items) {
  std::string source;
  if (!tools::read_file(path, &source)) {
    std::printf("%s: cannot read the file\n", path);
    return 1;
  }
  lexer::LexResult lexed = lexer::lex(source);
  if (!lexed.ok()) {
    std::printf("%s: does not lex: %s\n", path, lexed.error->to_string().c_str());
    return 1;
  }
  int mismatches = 0;
  for (const tools::FoundItem& item : tools::find_items(lexed.tokens)) {
    ++*items;
    std::vector<uint32_t> origin;
    TokenBuffer tokens = tools::item_tokens(lexed.tokens, item, &origin);
    std::string mismatch = testing::round_trip_mismatch(tokens, parse_item);
    if (mismatch.empty()) continue;
    const lexer::LineCol at = lexed.positions[item.keyword];
    std::printf("%s:%u:%u: %s\n", path, unsigned(at.line), unsigned(at.column), mismatch.c_str());
    ++mismatches;
  }
  return mismatches;
}

}  // namespace

int main(int argc, char** argv) {
  size_t items = 0;
  int mismatches = 0;
  for (int i = 1; i < argc; ++i) mismatches += check_file(argv[i], &items);
  std::printf("%zu items, %d not rendered back to their tokens\n", items, mismatches);
  return mismatches == 0 && items > 0 ? 0 : 1;
}
