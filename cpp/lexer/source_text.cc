/*
 * Turns UTF-8 bytes into an array of characters, with side tables that lead from a character index
 * back to its bytes and to its line and column. decode() fills them through append(), and slice()
 * and line_col() read them.
 */
#include "source_text.h"

#include <algorithm>

namespace plome::lexer {
namespace {

// Length of the UTF-8 sequence a lead byte starts, or 0 for a byte that cannot start one.
size_t sequence_length(unsigned char lead) {
  // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upwards only values over 0x10FFFF, so
  // they are refused here.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence at s[0..len); 0x110000 when it is overlong, a surrogate or too large.
char32_t decode_sequence(std::string_view s, size_t len) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = static_cast<unsigned char>(s[0]) & kLeadMask[len];
  for (size_t i = 1; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return kEndOfText;
    // Each continuation byte adds six bits: E2 82 AC becomes 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  return c < kSmallest[len] || c > 0x10FFFF || surrogate ? kEndOfText : c;
}

}  // namespace

bool SourceText::decode(std::string_view source, size_t* failed_at) {
  line_starts_.assign(1, 0);
  for (size_t pos = 0; pos < source.size();) {
    size_t len = sequence_length(static_cast<unsigned char>(source[pos]));
    char32_t c = len == 0 || pos + len > source.size() ? kEndOfText : decode_sequence(source.substr(pos), len);
    if (c == kEndOfText) {
      *failed_at = chars_.size();
      return false;
    }
    bool bom = pos == 0 && c == 0xFEFF;
    bool cr_of_crlf = c == '\r' && pos + 1 < source.size() && source[pos + 1] == '\n';
    if (!bom && !cr_of_crlf) append(c, source.substr(pos, len));
    pos += len;
  }
  return true;
}

void SourceText::append(char32_t c, std::string_view bytes) {
  offsets_.push_back(utf8_.size());
  utf8_.append(bytes);
  chars_.push_back(c);
  // Runs after the push, so the recorded index is that of the character following the newline.
  if (c == '\n') line_starts_.push_back(chars_.size());
}

std::string_view SourceText::slice(size_t from, size_t to) const {
  size_t begin = from < offsets_.size() ? offsets_[from] : utf8_.size();
  size_t end = to < offsets_.size() ? offsets_[to] : utf8_.size();
  return std::string_view(utf8_).substr(begin, end - begin);
}

LineCol SourceText::line_col(size_t i) const {
  size_t line = std::upper_bound(line_starts_.begin(), line_starts_.end(), i) - line_starts_.begin();
  size_t column = i - line_starts_[line - 1] + 1;
  return LineCol{static_cast<uint32_t>(line), static_cast<uint32_t>(column)};
}

}  // namespace plome::lexer
