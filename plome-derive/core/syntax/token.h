// The token model shared by the bridge, the parser and the token builder.
//
// A token stream is a flat array of tokens: identifiers, single punctuation characters, literals,
// and an Open/Close pair around the contents of each delimited group. An Open token knows how far
// away its Close is, so a cursor can step over a whole group in O(1).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "ffi.h"
#include "str.h"

namespace plome {

// A span is a 32-bit handle into the table of spans that the Rust side owns; its encoding is
// the boundary's (ffi.h): the top two bits say what kind of handle it is, the low 30 bits are
// the index of an input token.
using Span = uint32_t;

constexpr uint32_t kSpanIndexMask = PLOME_SPAN_INDEX_MASK;
constexpr uint32_t kSpanInput = uint32_t{PLOME_SPAN_INPUT} << PLOME_SPAN_KIND_SHIFT;
constexpr uint32_t kSpanCallSiteAt = uint32_t{PLOME_SPAN_CALL_SITE_AT} << PLOME_SPAN_KIND_SHIFT;
constexpr uint32_t kSpanMixedSiteAt = uint32_t{PLOME_SPAN_MIXED_SITE_AT} << PLOME_SPAN_KIND_SHIFT;
constexpr uint32_t kSpanSpecial = uint32_t{PLOME_SPAN_SPECIAL} << PLOME_SPAN_KIND_SHIFT;
constexpr Span kCallSite = kSpanSpecial | PLOME_SPECIAL_CALL_SITE;
constexpr Span kMixedSite = kSpanSpecial | PLOME_SPECIAL_MIXED_SITE;

constexpr Span input_span(uint32_t index) { return kSpanInput | (index & kSpanIndexMask); }

// Span::call_site().located_at(at): call-site hygiene, reported where `at` points.
constexpr Span call_site_located_at(Span at) {
  return (at & ~kSpanIndexMask) == kSpanSpecial ? kCallSite : (kSpanCallSiteAt | (at & kSpanIndexMask));
}

// Span::mixed_site().located_at(at): resolves with the derive crate's own edition.
constexpr Span mixed_site_located_at(Span at) {
  return (at & ~kSpanIndexMask) == kSpanSpecial ? kMixedSite : (kSpanMixedSiteAt | (at & kSpanIndexMask));
}

enum class TokenKind : uint8_t { Ident = 0, Punct = 1, Literal = 2, Open = 3, Close = 4 };
enum class Delimiter : uint8_t { Paren = 0, Brace = 1, Bracket = 2, None = 3 };
enum class Spacing : uint8_t { Alone = 0, Joint = 1 };

constexpr uint32_t kNoSource = 0xFFFFFFFFu;

// The word an identifier token is, from keyword.def, or None for a plain identifier.
enum class Keyword : uint8_t {
  None,
#define PLOME_KEYWORD(Name, text, Class) Name,
#include "keyword.def"
};

struct Token {
  // Identifier text (a raw identifier keeps `r#`), the punctuation character, or the literal as
  // written. Empty for Open and Close. The text outlives the token: it lies in the input's text,
  // in the arena or in a string literal.
  Str text;
  Span span = kCallSite;
  // Index of the input token this one is a copy of, or kNoSource for a token the system wrote.
  uint32_t source = kNoSource;
  // For Open: number of tokens from this one to its Close (Close is at this + group_len).
  uint32_t group_len = 0;
  TokenKind kind = TokenKind::Ident;
  Spacing spacing = Spacing::Alone;  // punctuation only
  Delimiter delim = Delimiter::Paren;  // Open and Close only
  // What the grammar dispatches on, set once where the token is made (classify(), keywords.h):
  // an identifier's Keyword, a punctuation token's character; 0 for the other kinds.
  uint8_t tag = 0;

  // Defined in token.cc: both halves of the build call them, and each would otherwise compile
  // a copy of its own.
  bool is_ident() const;
  bool is_ident(Str word) const;
  // An identifier that is this word of keyword.def.
  bool is(Keyword word) const;
  Keyword keyword() const;
  bool is_punct() const;
  bool is_punct(char c) const;
  // The punctuation character, or 0 for a token of another kind.
  char punct() const;
  bool is_literal() const;
  bool is_open() const;
  bool is_open(Delimiter d) const;
  bool is_close() const;
  bool joint() const;
};

static_assert(sizeof(Token) == sizeof(Str) + 16, "the tag fits in the padding after the small fields");

// Closes the group that `open` opens, its Close standing `len` tokens after it: the Open learns
// the length, and the Close returned is a copy of the Open, as the compiler's Close carries its
// Open's delimiter and span.
inline Token close_group_of(Token& open, size_t len) {
  Token close = open;
  close.kind = TokenKind::Close;
  open.group_len = static_cast<uint32_t>(len);
  return close;
}

// An identifier's text without a leading `r#`.
Str unraw(Str ident);

}  // namespace plome
