// Writes fuzz seeds from Rust source files: every struct, enum and union found becomes one
// derive seed (the item printed as source) and one parser seed (its tokens in the byte
// encoding of fuzz_tokens.h).
//
//   make_seeds DERIVE_DIR PARSER_DIR FILE...
#include <cstdio>
#include <string>

#include "file_io.h"
#include "fuzz_tokens.h"
#include "item_finder.h"
#include "lexer.h"
#include "rust_printer.h"

namespace {

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace plome;
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds DERIVE_DIR PARSER_DIR FILE...\n");
    return 2;
  }
  size_t count = 0;
  for (int i = 3; i < argc; ++i) {
    std::string source;
    if (!tools::read_file(argv[i], &source)) continue;
    lexer::LexResult lexed = lexer::lex(source);
    if (!lexed.ok()) continue;
    for (const tools::FoundItem& item : tools::find_items(lexed.tokens)) {
      std::vector<uint32_t> origin;
      TokenBuffer tokens = tools::item_tokens(lexed.tokens, item, &origin);
      std::string name = std::to_string(count++);
      if (!write_file(std::string(argv[1]) + "/" + name + ".rs", tools::print_rust(tokens.tokens())) ||
          !write_file(std::string(argv[2]) + "/" + name, fuzz::bytes_from_tokens(tokens)))
        return 1;
    }
  }
  std::printf("%zu seeds\n", count);
  return 0;
}
