#include "char_class.h"

#include <string_view>

namespace plome::lexer {
namespace {

struct Range {
  char32_t lo, hi;
};

template <size_t N>
bool in_ranges(const Range (&ranges)[N], char32_t c) {
  for (const Range& r : ranges) {
    if (c >= r.lo && c <= r.hi) return true;
  }
  return false;
}

// Non-ASCII characters that never belong to an identifier.
constexpr Range kNotIdentifier[] = {
    {0x80, 0xA9},     {0xAB, 0xB4},     {0xB6, 0xB6},     {0xB8, 0xB9},   {0xBB, 0xBF},  // Latin-1 symbols
    {0xD7, 0xD7},     {0xF7, 0xF7},                                                        // × ÷
    {0x2000, 0x200B}, {0x200E, 0x203E}, {0x2041, 0x2053}, {0x2055, 0x206F},                // general punctuation
    {0x20A0, 0x20CF},                                                                      // currency
    {0x2190, 0x2BFF},                                                                      // arrows .. symbols
    {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030}, {0x303D, 0x303F},                // CJK punctuation
    {0xD800, 0xF8FF},                                                                      // surrogates, private use
    {0xFEFF, 0xFEFF}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF3E}, {0xFF40, 0xFF40},
    {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF},                                                    // fullwidth punctuation
    {0x1F000, 0x1FBFF},                                                                    // emoji, pictographs
    {0xF0000, 0x10FFFF},                                                                   // private use planes
};

// Non-ASCII characters that may continue but not start an identifier: combining marks,
// connectors and digits of other scripts.
constexpr Range kContinueOnly[] = {
    {0xB7, 0xB7},     {0x300, 0x36F},   {0x483, 0x487},   {0x591, 0x5BD},   {0x610, 0x61A},
    {0x64B, 0x669},   {0x6F0, 0x6F9},   {0x900, 0x903},   {0x93A, 0x94F},   {0x966, 0x96F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200D}, {0x203F, 0x2040}, {0x2054, 0x2054},
    {0x20D0, 0x20F0}, {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFE33, 0xFE34}, {0xFE4D, 0xFE4F}, {0xFF10, 0xFF19}, {0xFF3F, 0xFF3F}, {0xE0100, 0xE01EF},
};

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Beyond ASCII, up to the last code point (the lexer's end-of-text marker lies past it).
bool is_identifier_char(char32_t c) { return c <= 0x10FFFF && !in_ranges(kNotIdentifier, c); }

}  // namespace

bool is_whitespace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0x200E: case 0x200F: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

bool is_id_start(char32_t c) {
  if (c < 0x80) return c == '_' || is_ascii_letter(c);
  return is_identifier_char(c) && !in_ranges(kContinueOnly, c);
}

bool is_id_continue(char32_t c) {
  if (c < 0x80) return c == '_' || is_ascii_letter(c) || (c >= '0' && c <= '9');
  return is_identifier_char(c);
}

bool is_punct_char(char32_t c) {
  constexpr std::string_view kPunct = "=<>!~+-*/%^&|@.,;:#$?";
  return c < 0x80 && kPunct.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace plome::lexer
