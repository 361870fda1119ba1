#include "literal_scanner.h"

#include "char_class.h"
#include "literal_body.h"

namespace plome::lexer {
namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char32_t c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A quoted or raw literal: its kind and where its `#`s or opening quote begin.
struct Prefix {
  QuoteKind kind;
  size_t quote;
};

std::optional<Prefix> quoted_prefix(const SourceText& text, size_t i) {
  char32_t c1 = text.at(i + 1);
  char32_t c2 = text.at(i + 2);
  bool raw_after_prefix = c2 == '"' || c2 == '#';
  switch (text.at(i)) {
    case '"': return Prefix{QuoteKind::Str, i};
    case '\'': return Prefix{QuoteKind::Char, i};
    case 'r':
      if (c1 == '"' || (c1 == '#' && !is_id_start(c2))) return Prefix{QuoteKind::RawStr, i + 1};
      return std::nullopt;
    case 'b':
      if (c1 == '\'') return Prefix{QuoteKind::Byte, i + 1};
      if (c1 == '"') return Prefix{QuoteKind::ByteStr, i + 1};
      if (c1 == 'r' && raw_after_prefix) return Prefix{QuoteKind::RawByteStr, i + 2};
      return std::nullopt;
    case 'c':
      if (c1 == '"') return Prefix{QuoteKind::CStr, i + 1};
      if (c1 == 'r' && raw_after_prefix) return Prefix{QuoteKind::RawCStr, i + 2};
      return std::nullopt;
    default: return std::nullopt;
  }
}

bool is_raw(QuoteKind k) { return k == QuoteKind::RawStr || k == QuoteKind::RawByteStr || k == QuoteKind::RawCStr; }

const char* unterminated_message(QuoteKind kind) {
  switch (kind) {
    case QuoteKind::Char: return "unterminated character literal";
    case QuoteKind::Byte: return "unterminated byte constant";
    case QuoteKind::Str: return "unterminated double quote string";
    case QuoteKind::ByteStr: return "unterminated double quote byte string";
    case QuoteKind::CStr: return "unterminated C string";
    default: return "unterminated raw string";
  }
}

LiteralScan failure(std::string message, size_t at) { return LiteralScan{0, ScanError{std::move(message), at}}; }

// Any literal may carry a suffix: an identifier glued to its end (`1u8`, `"a"x`), but not `_`
// alone. `i` is where the suffix would start.
LiteralScan with_suffix(const SourceText& text, size_t i) {
  if (!is_id_start(text.at(i))) return LiteralScan{i, std::nullopt};
  size_t end = i + 1;
  while (is_id_continue(text.at(end))) ++end;
  if (end == i + 1 && text.at(i) == '_') return failure("underscore literal suffix is not allowed", i);
  return LiteralScan{end, std::nullopt};
}

// Skips digits and underscores; tells whether there was at least one digit.
bool skip_digits(const SourceText& text, size_t* i, bool (*digit)(char32_t)) {
  bool any = false;
  for (; digit(text.at(*i)) || text.at(*i) == '_'; ++*i) any |= text.at(*i) != '_';
  return any;
}

// `+5`, `-5`, `5` after the `e` of an exponent.
bool skip_exponent(const SourceText& text, size_t* i) {
  if (text.at(*i) == '+' || text.at(*i) == '-') ++*i;
  return skip_digits(text, i, is_digit);
}

// 42, 0x2A, 0o52, 0b10_1010, 4.2, 4.2e1, 42e-1, 42., and a suffix on any of them. A dot is part
// of the number only when neither another dot nor an identifier follows it (`1..2`, `1.foo()`),
// so `x.0.1` lexes `0.1` as one float.
LiteralScan scan_number(const SourceText& text, size_t start) {
  size_t i = start + 1;
  const char* base = nullptr;  // the name of a non-decimal base
  char32_t second = text.at(i);
  if (text.at(start) == '0' && (second == 'b' || second == 'o' || second == 'x')) {
    base = second == 'b' ? "binary" : second == 'o' ? "octal" : "hexadecimal";
    ++i;
    if (!skip_digits(text, &i, second == 'x' ? is_hex_digit : is_digit)) {
      return failure("no valid digits found for number", start);
    }
  } else {
    skip_digits(text, &i, is_digit);
  }
  bool is_float = false;
  bool empty_exponent = false;
  char32_t c = text.at(i);
  if (c == '.' && text.at(i + 1) != '.' && !is_id_start(text.at(i + 1))) {
    is_float = true;
    ++i;
    if (is_digit(text.at(i))) {
      skip_digits(text, &i, is_digit);
      if (text.at(i) == 'e' || text.at(i) == 'E') {
        ++i;
        empty_exponent = !skip_exponent(text, &i);
      }
    }
  } else if (c == 'e' || c == 'E') {
    is_float = true;
    ++i;
    empty_exponent = !skip_exponent(text, &i);
  }
  if (empty_exponent) return failure("expected at least one digit in exponent", start);
  if (is_float && base) return failure(std::string(base) + " float literal is not supported", start);
  return with_suffix(text, i);
}

// Finds the closing quote of a character or byte literal. Like the compiler, it gives up at a
// `/` or a line end, so an unterminated literal does not swallow the rest of the line.
std::optional<size_t> single_quote_close(const SourceText& text, size_t open) {
  size_t j = open + 1;
  if (text.at(j + 1) == '\'' && text.at(j) != '\\') return j + 1;
  for (;;) {
    char32_t c = text.at(j);
    if (c == '\'') return j;
    if (c == '/' || c == kEndOfText || (c == '\n' && text.at(j + 1) != '\'')) return std::nullopt;
    j += c == '\\' ? 2 : 1;
  }
}

std::optional<size_t> double_quote_close(const SourceText& text, size_t open) {
  for (size_t j = open + 1;; ++j) {
    char32_t c = text.at(j);
    if (c == '"') return j;
    if (c == kEndOfText) return std::nullopt;
    if (c == '\\' && (text.at(j + 1) == '\\' || text.at(j + 1) == '"')) ++j;
  }
}

LiteralScan scan_quoted(const SourceText& text, size_t start, Prefix prefix) {
  bool single = prefix.kind == QuoteKind::Char || prefix.kind == QuoteKind::Byte;
  std::optional<size_t> close =
      single ? single_quote_close(text, prefix.quote) : double_quote_close(text, prefix.quote);
  if (!close) return failure(unterminated_message(prefix.kind), prefix.quote);
  if (auto error = check_literal_body(text, start, prefix.quote + 1, *close, prefix.kind)) return LiteralScan{0, error};
  return with_suffix(text, *close + 1);
}

// r"..", r#".."#, br##".."##, cr"..": the body ends at the first quote followed by as many `#`s
// as there were before the opening quote.
LiteralScan scan_raw(const SourceText& text, size_t start, Prefix prefix) {
  size_t j = prefix.quote;
  size_t hashes = 0;
  for (; text.at(j) == '#'; ++j) ++hashes;
  if (text.at(j) == kEndOfText) return failure("unterminated raw string", start);
  if (text.at(j) != '"') {
    return failure(
        "found invalid character; only `#` is allowed in raw string delimitation: " + std::string(text.slice(j, j + 1)),
        start);
  }
  size_t body = j + 1;
  for (size_t k = body;; ++k) {
    if (text.at(k) == kEndOfText) return failure("unterminated raw string", start);
    if (text.at(k) != '"') continue;
    size_t closing = 0;
    while (closing < hashes && text.at(k + 1 + closing) == '#') ++closing;
    if (closing < hashes) continue;
    if (hashes > 255) {
      return failure("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, but found " +
                         std::to_string(hashes),
                     start);
    }
    if (auto error = check_literal_body(text, start, body, k, prefix.kind)) return LiteralScan{0, error};
    return with_suffix(text, k + 1 + hashes);
  }
}

}  // namespace

bool starts_literal(const SourceText& text, size_t i) {
  if (is_digit(text.at(i))) return true;
  std::optional<Prefix> prefix = quoted_prefix(text, i);
  return prefix && prefix->kind != QuoteKind::Char;
}

LiteralScan scan_literal(const SourceText& text, size_t i) {
  if (is_digit(text.at(i))) return scan_number(text, i);
  std::optional<Prefix> prefix = quoted_prefix(text, i);
  if (!prefix) return failure("not a literal", i);
  return is_raw(prefix->kind) ? scan_raw(text, i, *prefix) : scan_quoted(text, i, *prefix);
}

}  // namespace plome::lexer
