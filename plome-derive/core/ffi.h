// The C boundary between the Rust proc-macro layer and the C++ core.
//
// The Rust side flattens the item's token stream into an array of PlomeInToken (groups as an
// Open record, their contents, and a Close record) plus one blob of texts. Record #i's span is
// span handle i (see token.h). The core answers with PlomeOutToken records that either copy an
// input token (by its record index) or describe a new one. Nothing is kept between calls, and no
// failure crosses the boundary: each comes back as a status.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// PlomeInToken.kind and PlomeOutToken.kind
enum {
  PLOME_IDENT = 0,          // in: identifier (`r#` prefix if raw); out: new identifier (see PlomeOutToken)
  PLOME_PUNCT = 1,          // in: character text[0]; out: character `punct`; flag is the spacing (0 alone, 1 joint)
  PLOME_LITERAL = 2,        // in: literal; out: new literal parsed from text as written (`"msg"`)
  PLOME_OPEN = 3,           // group start; flag is the delimiter (0 () 1 {} 2 [] 3 none)
  PLOME_CLOSE = 4,          // group end
  PLOME_COPY = 5,           // out only: the input identifier or literal #source, with span `span`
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
  uint32_t text_offset;  // IDENT (without `r#`) and LITERAL: the text in PlomeOutput.text
  uint32_t text_len;
  uint32_t source;   // COPY: the input record copied
  uint32_t symbol;   // IDENT: numbers 0, 1, ... for the distinct texts, in order of appearance
  uint32_t span;
} PlomeOutToken;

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
