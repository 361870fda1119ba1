// What a word is to the grammar: a keyword of one of the classes of keyword.def, or a plain
// identifier.
#pragma once

#include <stdint.h>

#include "str.h"

namespace plome {

// The classes of keyword.def, and NotKeyword for every other word.
enum class KeywordClass : uint8_t { NotKeyword, Strict, PathStart, Reserved };

// The class of `word` as written: a raw identifier (`r#type`) is no keyword.
KeywordClass keyword_class(Str word);

// The words that can never be an identifier in any edition (`struct`, `self`, ...).
inline bool is_strict_keyword(Str word) {
  KeywordClass c = keyword_class(word);
  return c == KeywordClass::Strict || c == KeywordClass::PathStart;
}

// The keywords that begin a path: `self`, `super`, `crate`, `Self`.
inline bool is_path_keyword(Str word) { return keyword_class(word) == KeywordClass::PathStart; }

// The words that are keywords in some edition or reserved: the strict ones and the rest of the list.
inline bool is_any_keyword(Str word) { return keyword_class(word) != KeywordClass::NotKeyword; }

}  // namespace plome
