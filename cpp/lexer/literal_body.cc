/*
 * Walks the characters between a literal's quotes once, left to right, and reports the first
 * problem its kind does not allow. check_literal_body() builds a BodyChecker, whose run() hands a
 * backslash to escape() and other characters to plain(); in raw kinds a backslash is plain too.
 * Both move the shared position pos_ past what they consumed, which is what ends the loop. Errors
 * carry character indexes into the SourceText, not lines and columns.
 */
#include "literal_body.h"

namespace plome::lexer {
namespace {

bool is_single(QuoteKind k) { return k == QuoteKind::Char || k == QuoteKind::Byte; }
bool is_raw(QuoteKind k) { return k == QuoteKind::RawStr || k == QuoteKind::RawByteStr || k == QuoteKind::RawCStr; }
bool is_bytes(QuoteKind k) { return k == QuoteKind::Byte || k == QuoteKind::ByteStr || k == QuoteKind::RawByteStr; }
bool is_c_string(QuoteKind k) { return k == QuoteKind::CStr || k == QuoteKind::RawCStr; }

// Gives -1 for anything but a hex digit, kEndOfText included, so callers test for a negative
// result.
int hex_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// A character as an error message quotes it: control characters escaped.
std::string quoted(const SourceText& text, size_t at) {
  switch (text.at(at)) {
    case '\n': return "`\\n`";
    case '\r': return "`\\r`";
    case '\t': return "`\\t`";
    default: return "`" + std::string(text.slice(at, at + 1)) + "`";
  }
}

// Walks one literal body; every check returns the first error or nothing.
class BodyChecker {
 public:
  BodyChecker(const SourceText& text, size_t start, size_t from, size_t to, QuoteKind kind)
      : text_(text), start_(start), pos_(from), from_(from), to_(to), kind_(kind) {}

  std::optional<ScanError> run() {
    size_t units = 0;
    while (pos_ < to_) {
      std::optional<ScanError> error = at(pos_) == '\\' && !is_raw(kind_) ? escape() : plain();
      if (error) return error;
      ++units;
    }
    if (!is_single(kind_)) return std::nullopt;
    if (units == 0) return fail("empty character literal", from_);
    if (units > 1) return fail("character literal may only contain one codepoint", start_);
    return std::nullopt;
  }

 private:
  // Answers end of text from to_ on, although text_ goes on with the closing quote, so an escape
  // cut short by the quote cannot take characters from beyond it.
  char32_t at(size_t i) const { return i < to_ ? text_.at(i) : kEndOfText; }
  static std::optional<ScanError> fail(std::string message, size_t at) { return ScanError{std::move(message), at}; }
  const char* unit_name() const { return is_bytes(kind_) ? "byte" : "character"; }

  // A character written as itself.
  std::optional<ScanError> plain() {
    size_t at_char = pos_++;
    char32_t c = at(at_char);
    if (is_single(kind_) && (c == '\n' || c == '\t' || c == '\'' || c == '\r')) {
      return fail(std::string(unit_name()) + " constant must be escaped: " + quoted(text_, at_char), at_char);
    }
    // SourceText::decode() has already dropped the CR of each CR LF pair, so a CR that is still
    // here is a bare one.
    if (c == '\r') {
      return fail(
          is_raw(kind_) ? "bare CR not allowed in raw string" : "bare CR not allowed in string, use `\\r` instead",
          at_char);
    }
    if (is_bytes(kind_) && c >= 0x80) {
      const char* what = kind_ == QuoteKind::Byte      ? "byte literal"
                         : kind_ == QuoteKind::ByteStr ? "byte string literal"
                                                       : "raw byte string literal";
      return fail(std::string("non-ASCII character in ") + what, at_char);
    }
    if (is_c_string(kind_) && c == 0) return null_in_c_string(at_char);
    return std::nullopt;
  }

  // An escape starting at the backslash under pos_.
  std::optional<ScanError> escape() {
    size_t start = pos_;
    char32_t c = at(pos_ + 1);
    // Steps over the backslash and the character after it, so the hex and unicode checks begin at
    // their first argument character; start keeps the backslash's index for errors.
    pos_ += 2;
    switch (c) {
      case 'n':
      case 'r':
      case 't':
      case '\\':
      case '\'':
      case '"': return std::nullopt;
      case '0': return is_c_string(kind_) ? null_in_c_string(start) : std::nullopt;
      case 'x': return check_hex_escape(start);
      case 'u': return check_unicode_escape(start);
      // A line continuation exists in strings only; in character and byte literals it leaves the
      // switch and becomes an unknown escape.
      case '\n':
        if (!is_single(kind_)) {
          skip_ascii_whitespace();
          return std::nullopt;
        }
        break;
      case kEndOfText: return fail("unterminated escape", start);
      default: break;
    }
    return fail(std::string("unknown ") + unit_name() + " escape: " + quoted(text_, start + 1), start + 1);
  }

  // `\x7F`: exactly two hex digits; above 0x7F only for bytes and C strings.
  std::optional<ScanError> check_hex_escape(size_t start) {
    int value = 0;
    for (int i = 0; i < 2; ++i, ++pos_) {
      // In the string `"\x4"` the second digit is already past the body, so the escape is too
      // short rather than holding an invalid character.
      if (at(pos_) == kEndOfText) return fail("numeric character escape is too short", start);
      int digit = hex_value(at(pos_));
      if (digit < 0) return fail("invalid character in numeric character escape: " + quoted(text_, pos_), pos_);
      value = value * 16 + digit;
    }
    // `\x80` gives 8 * 16 + 0 = 128, which is over 0x7F: refused in character and ordinary string
    // literals, accepted in byte and C strings.
    if (value > 0x7F && !is_bytes(kind_) && !is_c_string(kind_)) return fail("out of range hex escape", start);
    if (value == 0 && is_c_string(kind_)) return null_in_c_string(start);
    return std::nullopt;
  }

  // `\u{1F600}`: one to six hex digits, underscores allowed after the first.
  std::optional<ScanError> check_unicode_escape(size_t start) {
    if (at(pos_) != '{') return fail("incorrect unicode escape sequence", start);
    ++pos_;
    if (at(pos_) == '_') return fail("invalid start of unicode escape: `_`", pos_);
    if (at(pos_) == '}') return fail("empty unicode escape", start);
    uint32_t value = 0;
    int digits = 0;
    for (;; ++pos_) {
      char32_t c = at(pos_);
      if (c == kEndOfText) return fail("unterminated unicode escape", start);
      if (c == '}') break;
      if (c == '_') continue;
      int digit = hex_value(c);
      if (digit < 0) return fail("invalid character in unicode escape: " + quoted(text_, pos_), pos_);
      if (++digits <= 6) value = value * 16 + static_cast<uint32_t>(digit);
    }
    ++pos_;
    if (digits > 6) return fail("overlong unicode escape", start);
    if (is_bytes(kind_)) return fail("unicode escape in byte string", start);
    // Six digits can go beyond the last code point, and surrogates such as 0xD800 are not
    // characters, so both are refused.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return fail("invalid unicode character escape", start);
    if (value == 0 && is_c_string(kind_)) return null_in_c_string(start);
    return std::nullopt;
  }

  // After a backslash-newline a string skips the indentation of its next line.
  void skip_ascii_whitespace() {
    while (at(pos_) == ' ' || at(pos_) == '\t' || at(pos_) == '\n' || at(pos_) == '\r') ++pos_;
  }

  static std::optional<ScanError> null_in_c_string(size_t at) {
    return fail("null characters in C string literals are not supported", at);
  }

  const SourceText& text_;
  size_t start_;
  size_t pos_;
  size_t from_;
  size_t to_;
  QuoteKind kind_;
};

}  // namespace

std::optional<ScanError> check_literal_body(const SourceText& text, size_t start, size_t from, size_t to,
                                            QuoteKind kind) {
  return BodyChecker(text, start, from, to, kind).run();
}

}  // namespace plome::lexer
