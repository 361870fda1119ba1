// A source text decoded into characters, so the lexer can look ahead by characters and report
// columns in characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexer.h"

namespace plome::lexer {

// What at() answers past the last character; not a Unicode scalar value, so it never matches
// one, NUL included.
constexpr char32_t kEndOfText = 0x110000;

// A lexical error at character `at` of a SourceText.
struct ScanError {
  std::string message;
  size_t at = 0;
};

class SourceText {
 public:
  // Decodes UTF-8, drops a leading byte-order mark and the CR of every CR LF (the compiler does
  // both before lexing). Returns false on malformed UTF-8, with the index of the character at
  // which decoding stopped in *failed_at.
  bool decode(std::string_view source, size_t* failed_at);

  size_t size() const { return chars_.size(); }
  char32_t at(size_t i) const { return i < chars_.size() ? chars_[i] : kEndOfText; }
  // The UTF-8 text of characters [from, to).
  std::string_view slice(size_t from, size_t to) const;
  LineCol line_col(size_t i) const;

 private:
  void append(char32_t c, std::string_view bytes);

  std::string utf8_;
  std::vector<char32_t> chars_;
  std::vector<size_t> offsets_;      // offsets_[i]: where character i starts in utf8_
  std::vector<size_t> line_starts_;  // index of the first character of every line
};

}  // namespace plome::lexer
