#include "doc_literal.h"

namespace plome::lexer {
namespace {

struct Range {
  char32_t lo, hi;
};

// Non-ASCII characters whose debug form is a `\u{..}` escape: controls, separators, format
// characters, private use and the common combining marks. The compiler's table also holds every
// unassigned code point; this one covers what doc comments are likely to contain.
constexpr Range kEscapedNonAscii[] = {
    {0x80, 0xA0},       {0xAD, 0xAD},       {0x300, 0x36F},     {0x483, 0x489},   {0x591, 0x5BD},
    {0x600, 0x605},     {0x610, 0x61A},     {0x61C, 0x61C},     {0x64B, 0x65F},   {0x6DD, 0x6DD},
    {0x70F, 0x70F},     {0x1680, 0x1680},   {0x180E, 0x180E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},   {0x20D0, 0x20FF}, {0x3000, 0x3000},
    {0x302A, 0x302F},   {0x3099, 0x309A},   {0xD800, 0xF8FF},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0xFFFE, 0xFFFF},   {0xE0000, 0xE0FFF},
    {0xF0000, 0x10FFFF},
};

bool escaped_as_unicode(char32_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  for (const Range& r : kEscapedNonAscii) {
    if (c >= r.lo && c <= r.hi) return true;
  }
  return false;
}

}  // namespace

std::string unicode_escape(char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  return "\\u{" + digits + "}";
}

std::string doc_literal(const SourceText& text, size_t from, size_t to) {
  std::string out = "\"";
  for (size_t i = from; i < to; ++i) {
    char32_t c = text.at(i);
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      default:
        if (escaped_as_unicode(c)) {
          out += unicode_escape(c);
        } else {
          out += text.slice(i, i + 1);
        }
    }
  }
  return out + "\"";
}

}  // namespace plome::lexer
