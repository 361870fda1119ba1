/*
 * Reads files in 64 KiB chunks, and turns a path into a list of files. A path that is not a
 * directory is listed without a check, so a missing file shows up only when it is read.
 */
#include "file_io.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace plome::tools {

bool read_file(const std::string& path, std::string* bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  // fread returns 0 both at the end and on an error; only ferror, asked before fclose, tells them
  // apart.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool collect_files(const std::string& path, std::string_view suffix, std::vector<std::string>* files) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    files->push_back(path);
    return true;
  }
  std::vector<std::string> found;
  auto options = std::filesystem::directory_options::skip_permission_denied;
  for (auto it = std::filesystem::recursive_directory_iterator(path, options, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::string name = it->path().string();
    bool matches = name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (matches && it->is_regular_file(ec)) found.push_back(std::move(name));
  }
  // Directory iteration order is unspecified, so sorting makes runs repeatable.
  std::sort(found.begin(), found.end());
  files->insert(files->end(), found.begin(), found.end());
  return !ec;
}

}  // namespace plome::tools
