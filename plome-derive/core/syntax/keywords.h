// What a word is to the grammar: a keyword of one of the classes of keyword.def, or a plain
// identifier; and the classification every token gets once, where it is made.
#pragma once

#include <stdint.h>

#include "str.h"
#include "token.h"

namespace plome {

// The classes of keyword.def, and NotKeyword for every other word.
enum class KeywordClass : uint8_t { NotKeyword, Strict, PathStart, Reserved, Weak };

// The Keyword of `word` as written: a raw identifier (`r#type`) is none.
Keyword keyword_of(Str word);

KeywordClass keyword_class(Keyword word);
inline KeywordClass keyword_class(Str word) { return keyword_class(keyword_of(word)); }

// The words that can never be an identifier in any edition (`struct`, `self`, ...).
inline bool is_strict_keyword(Keyword word) {
  KeywordClass c = keyword_class(word);
  return c == KeywordClass::Strict || c == KeywordClass::PathStart;
}
inline bool is_strict_keyword(Str word) { return is_strict_keyword(keyword_of(word)); }

// The keywords that begin a path: `self`, `super`, `crate`, `Self`.
inline bool is_path_keyword(Keyword word) { return keyword_class(word) == KeywordClass::PathStart; }
inline bool is_path_keyword(Str word) { return is_path_keyword(keyword_of(word)); }

// The words that are keywords in some edition or reserved: the strict ones and the rest of the
// list but the weak ones.
inline bool is_any_keyword(Str word) {
  KeywordClass c = keyword_class(word);
  return c != KeywordClass::NotKeyword && c != KeywordClass::Weak;
}

// Sets the tag the grammar dispatches on (token.h): an identifier's Keyword, a punctuation
// token's character. Every token that may reach the parser is classified where it is made.
void classify(Token& t);

}  // namespace plome
