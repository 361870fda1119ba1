// Runs a fuzz target once on every file named on the command line (or found in a directory
// named there), without the fuzzer: how ctest replays the regression inputs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!plome::tools::collect_files(argv[i], "", &files)) {
      std::fprintf(stderr, "cannot list %s\n", argv[i]);
      return 1;
    }
  }
  for (const std::string& file : files) {
    std::string bytes;
    if (!plome::tools::read_file(file, &bytes)) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("replayed %zu inputs\n", files.size());
  return 0;
}
