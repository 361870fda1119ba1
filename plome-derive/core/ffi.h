// The C boundary between the Rust proc-macro layer and the C++ core.
//
// The Rust side flattens the item's token stream into an array of PlomeInToken (groups as an
// Open record, their contents, and a Close record) plus one blob of texts. Record #i's span is
// span handle i (see token.h). The core answers with PlomeOutToken records that either copy an
// input token (by its record index) or describe a new one. Nothing is kept between calls; every
// exception is caught on this side of the boundary.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// PlomeInToken.kind and PlomeOutToken.kind
enum {
  PLOME_IDENT = 0,          // in: identifier; out: new identifier from text (`r#` prefix makes it raw)
  PLOME_PUNCT = 1,          // punctuation character text[0]; flag is the spacing (0 alone, 1 joint)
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

typedef struct PlomeOutToken {
  uint8_t kind;
  uint8_t flag;
  uint16_t reserved;
  uint32_t text_offset;
  uint32_t text_len;
  uint32_t source;
  uint32_t span;
} PlomeOutToken;

enum {
  PLOME_STATUS_TOKENS = 0,  // tokens/text hold the derive's output
  PLOME_STATUS_PANIC = 1,   // message holds the text the Rust side must panic with
};

typedef struct PlomeOutput {
  int32_t status;
  const PlomeOutToken* tokens;
  size_t token_count;
  const char* text;
  size_t text_len;
  const char* message;
  size_t message_len;
  void* owner;  // released by plome_output_free
} PlomeOutput;

// Runs the whole derive on one item. Always fills *out; never throws.
void plome_derive_expand(const PlomeInToken* tokens, size_t token_count, const char* text, size_t text_len,
                         PlomeOutput* out);

void plome_output_free(PlomeOutput* out);

#ifdef __cplusplus
}
#endif
