// The C boundary between the Rust proc-macro layer and the C++ core: every record, code and
// handle both sides read is defined here, once. plome-derive/src/ffi.rs mirrors it, and a test
// there reads this file to check that every value agrees.
//
// The Rust side flattens the item's token stream into an array of PlomeInToken (groups as an
// Open record, their contents, and a Close record) plus one blob of texts. Record #i's span is
// the input span handle of index i. The core answers with PlomeOutToken records that copy an
// input token (by its record index), describe a new one, or hold a run of new call-site tokens
// as source text, which the compiler reads for less than building a tree per token costs.
// Nothing is kept between calls; no failure of the core crosses the boundary other than as a
// status.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Record kinds: PlomeInToken.kind and PlomeOutToken.kind.
enum {
  PLOME_IDENT = 0,    // in: identifier (`r#` prefix if raw); out: new identifier (see PlomeOutToken)
  PLOME_PUNCT = 1,    // in: character text[0]; out: character `punct`; flag: a PLOME_SPACING_ code
  PLOME_LITERAL = 2,  // in: literal; out: new literal parsed from text as written (`"msg"`)
  PLOME_OPEN = 3,     // group start; flag: a PLOME_DELIM_ code
  PLOME_CLOSE = 4,    // group end
  PLOME_COPY = 5,     // out only: the input identifier or literal #source, with span `span`
  PLOME_TEXT = 6,     // out only: whole token trees at the call site, as source text
};

// The flag of a PUNCT record.
enum {
  PLOME_SPACING_ALONE = 0,
  PLOME_SPACING_JOINT = 1,
};

// The flag of an OPEN record.
enum {
  PLOME_DELIM_PARENTHESIS = 0,
  PLOME_DELIM_BRACE = 1,
  PLOME_DELIM_BRACKET = 2,
  PLOME_DELIM_NONE = 3,
};

// A span is a 32-bit handle into the spans the Rust side holds: its top bits say which kind of
// handle it is, its low bits are the index of an input record (for the special kind, which of
// the two plain resolutions it is).
enum {
  PLOME_SPAN_KIND_SHIFT = 30,
  PLOME_SPAN_INDEX_MASK = 0x3FFFFFFF,
  PLOME_SPAN_INPUT = 0,          // the span of input record #index
  PLOME_SPAN_CALL_SITE_AT = 1,   // Span::call_site().located_at(the span of input record #index)
  PLOME_SPAN_MIXED_SITE_AT = 2,  // Span::mixed_site().located_at(the span of input record #index)
  PLOME_SPAN_SPECIAL = 3,        // index PLOME_SPECIAL_CALL_SITE or PLOME_SPECIAL_MIXED_SITE
  PLOME_SPECIAL_CALL_SITE = 0,   // Span::call_site()
  PLOME_SPECIAL_MIXED_SITE = 1,  // Span::mixed_site()
};

typedef struct PlomeInToken {
  uint8_t kind;
  uint8_t flag;
  uint16_t reserved;
  uint32_t text_offset;
  uint32_t text_len;
} PlomeInToken;

// One output record. The Rust side runs unoptimised in users' builds, so a record carries what
// it needs in ready form: a punctuation character as a byte, a raw identifier as a flag, and
// equal identifier texts as one symbol number, so that each distinct identifier is made once.
typedef struct PlomeOutToken {
  uint8_t kind;
  uint8_t flag;      // PUNCT: the spacing; OPEN: the delimiter; IDENT: 1 for a raw identifier
  uint8_t punct;     // PUNCT: the character (always ASCII)
  uint8_t reserved;
  uint32_t text_offset;  // IDENT (without `r#`), LITERAL, TEXT: the text in PlomeOutput.text
  uint32_t text_len;
  uint32_t source;   // COPY: the input record copied
  uint32_t symbol;   // IDENT: numbers 0, 1, ... for the distinct texts, in order of appearance
  uint32_t span;
} PlomeOutToken;

// PlomeOutput.status
enum {
  PLOME_STATUS_TOKENS = 0,  // tokens/text hold the derive's output
  PLOME_STATUS_PANIC = 1,   // message holds the text the Rust side must panic with
  PLOME_STATUS_OUT_OF_MEMORY = 2,  // memory ran out; nothing else is set
};

typedef struct PlomeOutput {
  int32_t status;
  const PlomeOutToken* tokens;
  size_t token_count;
  const char* text;
  size_t text_len;
  size_t symbol_count;  // distinct identifier texts among the records
  const char* message;
  size_t message_len;
  void* owner;  // released by plome_output_free
} PlomeOutput;

// Runs the whole derive on one item. Always fills *out.
void plome_derive_expand(const PlomeInToken* tokens, size_t token_count, const char* text, size_t text_len,
                         PlomeOutput* out);

void plome_output_free(PlomeOutput* out);

#ifdef __cplusplus
}
#endif
