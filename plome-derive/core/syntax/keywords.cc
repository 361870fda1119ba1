#include "keywords.h"

#include <stddef.h>

namespace plome {

namespace {

// The Keyword enum lists keyword.def in its order after None: entry i is Keyword i + 1.
struct Entry {
  Str text;
  KeywordClass cls;
};

constexpr Entry kKeywords[] = {
#define PLOME_KEYWORD(Name, text, Class) {text, KeywordClass::Class},
#include "keyword.def"
};
constexpr size_t kKeywordCount = sizeof(kKeywords) / sizeof(kKeywords[0]);

constexpr size_t longest_keyword() {
  size_t longest = 0;
  for (const Entry& k : kKeywords) longest = k.text.size() > longest ? k.text.size() : longest;
  return longest;
}
constexpr size_t kLongest = longest_keyword();

constexpr bool grouped_by_length() {
  for (size_t i = 1; i < kKeywordCount; ++i)
    if (kKeywords[i].text.size() < kKeywords[i - 1].text.size()) return false;
  return true;
}
static_assert(grouped_by_length(), "keyword.def lists its words shortest first");
static_assert(kKeywordCount < 64, "a token set holds the keywords in 64 bits");


// The bit of a word's first character in a set of first characters: the low five bits, so
// that upper and lower case share one bit, which a set used as a filter can afford.
constexpr uint32_t first_char_bit(char c) { return uint32_t{1} << (static_cast<unsigned char>(c) & 31); }

// first[n] .. first[n + 1] are the entries of length n; first_chars[n] holds the bits of their
// first characters.
struct LengthIndex {
  uint8_t first[kLongest + 2];
  uint32_t first_chars[kLongest + 1];
};
constexpr LengthIndex index_by_length() {
  LengthIndex index{};
  size_t i = 0;
  for (size_t n = 0; n <= kLongest + 1; ++n) {
    index.first[n] = static_cast<uint8_t>(i);
    for (; i < kKeywordCount && kKeywords[i].text.size() == n; ++i)
      index.first_chars[n] |= first_char_bit(kKeywords[i].text[0]);
  }
  return index;
}
static_assert(kKeywordCount < 256, "the index holds entry numbers in bytes");
constexpr LengthIndex kByLength = index_by_length();

}  // namespace

// Every identifier of the input is looked up, so most words must be turned away cheaply: by
// their length, then by their first character.
Keyword keyword_of(Str word) {
  size_t n = word.size();
  if (n == 0 || n > kLongest || !(kByLength.first_chars[n] & first_char_bit(word[0]))) return Keyword::None;
  for (size_t i = kByLength.first[n]; i < kByLength.first[n + 1]; ++i) {
    const Entry& k = kKeywords[i];
    if (k.text[0] == word[0] && k.text == word) return static_cast<Keyword>(i + 1);
  }
  return Keyword::None;
}

KeywordClass keyword_class(Keyword word) {
  size_t n = static_cast<size_t>(word);
  return n == 0 ? KeywordClass::NotKeyword : kKeywords[n - 1].cls;
}

void classify(Token& t) {
  if (t.kind == TokenKind::Ident) t.tag = static_cast<uint8_t>(keyword_of(t.text));
  if (t.kind == TokenKind::Punct) t.tag = t.text.empty() ? 0 : static_cast<uint8_t>(t.text[0]);
}

}  // namespace plome
