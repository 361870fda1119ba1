// core_calls: one call of the C entry the proc macro uses for each item of Rust source files that
// derives Plomeable, with flat records made as the Rust side makes them. It prints the number of
// calls; run under callgrind with `--toggle-collect=plome_derive_expand` it gives the core's
// instructions per derive call for the optimisation level its core objects were compiled at
// (cpp/bench/opt_levels.sh).
//
//   core_calls FILE.rs...
#include <cstdio>
#include <string>
#include <vector>

#include "ffi.h"
#include "file_io.h"
#include "input_records.h"
#include "item_finder.h"
#include "lexer.h"

namespace {

using namespace plome;

size_t call_per_item(const std::string& path) {
  std::string source;
  if (!tools::read_file(path, &source)) {
    std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
    return 0;
  }
  lexer::LexResult lexed = lexer::lex(source);
  if (!lexed.ok()) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), lexed.error->to_string().c_str());
    return 0;
  }
  size_t calls = 0;
  for (const tools::FoundItem& item : tools::find_items(lexed.tokens)) {
    if (!item.derives_plomeable) continue;
    std::vector<uint32_t> origin;
    TokenBuffer input = tools::item_tokens(lexed.tokens, item, &origin);
    InputRecords in = input_records(input);
    PlomeOutput out;
    plome_derive_expand(in.records.data(), in.records.size(), in.text.data(), in.text.size(), &out);
    if (out.status != PLOME_STATUS_TOKENS) std::fprintf(stderr, "%s: item %zu did not expand\n", path.c_str(), calls);
    plome_output_free(&out);
    ++calls;
  }
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  size_t calls = 0;
  for (int i = 1; i < argc; ++i) calls += call_per_item(argv[i]);
  std::printf("%zu\n", calls);
  return calls > 0 ? 0 : 1;
}
