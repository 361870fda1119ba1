// Reading the files that plome-expand and the fuzz tools are given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plome::tools {

// The whole content of a file; false when it cannot be read.
bool read_file(const std::string& path, std::string* bytes);

// `path` itself, or when it is a directory, the files under it whose names end in `suffix`
// (every file for an empty suffix), sorted. False when a directory cannot be listed.
bool collect_files(const std::string& path, std::string_view suffix, std::vector<std::string>* files);

}  // namespace plome::tools
