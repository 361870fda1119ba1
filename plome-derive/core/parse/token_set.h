// Sets of tokens known at compile time: the first tokens of a grammar rule, tested with a few
// bit operations on the tag every token carries (token.h) instead of a run of comparisons.
#pragma once

#include <stdint.h>

#include <initializer_list>

#include "token.h"

namespace plome {

// Identifiers by Keyword (Keyword::None standing for every plain identifier), punctuation by
// character, groups by delimiter, and literals. Built by chaining: `TokenSet().words({..}).puncts("&*")`.
class TokenSet {
 public:
  constexpr TokenSet() = default;

  constexpr TokenSet words(std::initializer_list<Keyword> more) const {
    TokenSet set = *this;
    for (Keyword word : more) set.words_ |= uint64_t{1} << static_cast<uint8_t>(word);
    return set;
  }
  constexpr TokenSet puncts(const char* chars) const {
    TokenSet set = *this;
    for (; *chars; ++chars) set.puncts_[static_cast<uint8_t>(*chars) >> 6] |= uint64_t{1} << (*chars & 63);
    return set;
  }
  constexpr TokenSet groups(std::initializer_list<Delimiter> more) const {
    TokenSet set = *this;
    for (Delimiter delim : more) set.others_ |= uint8_t(1u << static_cast<uint8_t>(delim));
    return set;
  }
  constexpr TokenSet literals() const {
    TokenSet set = *this;
    set.others_ |= kLiteralBit;
    return set;
  }

  // In token_set.cc: the grammar of both halves of the build tests its sets.
  bool contains(const Token& t) const;
  // Null (the end of a level) is in no set.
  bool contains(const Token* t) const;

 private:
  static constexpr uint8_t kLiteralBit = 1u << 4;

  uint64_t words_ = 0;
  uint64_t puncts_[2] = {0, 0};  // characters 0-63 and 64-127
  uint8_t others_ = 0;           // a bit per Delimiter, then literals
};

}  // namespace plome
