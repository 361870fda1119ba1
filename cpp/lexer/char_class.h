// Character classes of the Rust lexical grammar.
#pragma once

namespace plome::lexer {

// Pattern_White_Space: the characters the compiler skips between tokens.
bool is_whitespace(char32_t c);

// Identifier characters. ASCII follows the language exactly; beyond ASCII this approximates
// XID_Start / XID_Continue: the common punctuation, symbol, emoji and private-use blocks are
// refused, common combining marks and other digits may only continue an identifier, and every
// other character counts as a letter.
bool is_id_start(char32_t c);
bool is_id_continue(char32_t c);

// The characters that form punctuation tokens, one token per character. The apostrophe is not
// among them: it only occurs as part of a lifetime or a character literal.
bool is_punct_char(char32_t c);

}  // namespace plome::lexer
