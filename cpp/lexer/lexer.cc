#include "lexer.h"

#include "char_class.h"
#include "doc_literal.h"
#include "keywords.h"
#include "literal_scanner.h"
#include "source_text.h"
#include "token_buffer_builder.h"

namespace plome::lexer {
namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

std::optional<Delimiter> opening_delimiter(char32_t c) {
  switch (c) {
    case '(': return Delimiter::Paren;
    case '{': return Delimiter::Brace;
    case '[': return Delimiter::Bracket;
    default: return std::nullopt;
  }
}

std::optional<Delimiter> closing_delimiter(char32_t c) {
  switch (c) {
    case ')': return Delimiter::Paren;
    case '}': return Delimiter::Brace;
    case ']': return Delimiter::Bracket;
    default: return std::nullopt;
  }
}

// Path keywords and `_` have no raw form.
bool can_be_raw(std::string_view word) { return word != "_" && !is_path_keyword(word); }

// A character as the compiler quotes it in a message: printable ASCII as itself, the rest
// escaped (`\t`, `\u{2192}`).
std::string shown_char(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return std::string(1, static_cast<char>(c));
  if (c == '\t') return "\\t";
  if (c == '\n') return "\\n";
  if (c == '\r') return "\\r";
  return unicode_escape(c);
}

enum class DocStyle { None, Outer, Inner };

class Lexer {
 public:
  Lexer(const SourceText& text, LexResult* out) : text_(text), out_(*out) {}

  // Lexes the whole text; returns the first error.
  std::optional<ScanError> run() {
    while (!error_) {
      while (is_whitespace(text_.at(pos_))) ++pos_;
      if (pos_ >= text_.size()) break;
      token();
    }
    if (!error_ && !open_.empty()) fail("this file contains an unclosed delimiter", open_.back().at);
    out_.tokens = tokens_.finish();
    return error_;
  }

 private:
  struct OpenGroup {
    Delimiter delim;
    size_t at;
  };

  char32_t at(size_t offset) const { return text_.at(pos_ + offset); }
  void fail(std::string message, size_t at) { error_ = ScanError{std::move(message), at}; }

  // One token, comment or error starting at pos_ (not whitespace).
  void token() {
    char32_t c = at(0);
    if (c == '/' && (at(1) == '/' || at(1) == '*')) return at(1) == '/' ? line_comment() : block_comment();
    if (auto delim = opening_delimiter(c)) return open_group(*delim);
    if (auto delim = closing_delimiter(c)) return close_group(*delim, c);
    if (c == '\'') return lifetime_or_char();
    if (starts_literal(text_, pos_)) return literal();
    if (c == 'r' && at(1) == '#' && is_id_start(at(2))) return raw_ident();
    if (is_id_start(c)) return ident();
    if (is_punct_char(c)) return punct();
    fail("unknown start of token: " + shown_char(c), pos_);
  }

  void push(TokenKind kind, std::string_view text, size_t at, Spacing spacing = Spacing::Alone) {
    uint32_t index = static_cast<uint32_t>(tokens_.size());
    Token token;
    token.kind = kind;
    token.span = input_span(index);
    token.source = index;
    token.spacing = spacing;
    tokens_.push_owned(token, text);
    out_.positions.push_back(text_.line_col(at));
  }

  // The buffer links every Open to its Close; a Close takes its Open's span there.
  void push_open(Delimiter delim, size_t at) {
    tokens_.open_group(delim, input_span(static_cast<uint32_t>(tokens_.size())));
    out_.positions.push_back(text_.line_col(at));
  }

  void push_close(size_t at) {
    tokens_.close_group();
    out_.positions.push_back(text_.line_col(at));
  }

  void open_group(Delimiter delim) {
    open_.push_back(OpenGroup{delim, pos_});
    push_open(delim, pos_++);
  }

  void close_group(Delimiter delim, char32_t c) {
    std::string quoted = "`" + std::string(1, static_cast<char>(c)) + "`";
    if (open_.empty()) return fail("unexpected closing delimiter: " + quoted, pos_);
    if (open_.back().delim != delim) return fail("mismatched closing delimiter: " + quoted, pos_);
    open_.pop_back();
    push_close(pos_++);
  }

  // A punctuation character is joint when another one follows it directly: not whitespace, a
  // comment, or the apostrophe of a lifetime or character literal.
  void punct() {
    char32_t next = at(1);
    bool comment_follows = next == '/' && (at(2) == '/' || at(2) == '*');
    Spacing spacing = is_punct_char(next) && !comment_follows ? Spacing::Joint : Spacing::Alone;
    push(TokenKind::Punct, text_.slice(pos_, pos_ + 1), pos_, spacing);
    ++pos_;
  }

  // Identifier characters from `from`; returns one past the last.
  size_t ident_end(size_t from) const {
    while (is_id_continue(text_.at(from))) ++from;
    return from;
  }

  void ident() {
    size_t end = ident_end(pos_ + 1);
    push(TokenKind::Ident, text_.slice(pos_, end), pos_);
    pos_ = end;
  }

  // r#type: the prefix stays part of the identifier's text.
  void raw_ident() {
    size_t end = ident_end(pos_ + 3);
    std::string_view word = text_.slice(pos_ + 2, end);
    if (!can_be_raw(word)) return fail("`" + std::string(word) + "` cannot be a raw identifier", pos_);
    push(TokenKind::Ident, text_.slice(pos_, end), pos_);
    pos_ = end;
  }

  void literal() {
    LiteralScan scan = scan_literal(text_, pos_);
    if (scan.error) return fail(scan.error->message, scan.error->at);
    push(TokenKind::Literal, text_.slice(pos_, scan.end), pos_);
    pos_ = scan.end;
  }

  // 'a, 'r#a and 'static are a joint apostrophe and an identifier; 'a' and '\n' are literals.
  void lifetime_or_char() {
    bool can_be_lifetime = at(2) != '\'' && (is_id_start(at(1)) || is_digit(at(1)));
    if (!can_be_lifetime) return literal();
    bool raw = at(1) == 'r' && at(2) == '#' && is_id_start(at(3));
    size_t end = ident_end(pos_ + (raw ? 4 : 2));
    // 'ab' is a character literal with too many characters; the literal reports it.
    if (text_.at(end) == '\'' && !raw) return literal();
    if (is_digit(at(1))) return fail("lifetimes cannot start with a number", pos_);
    std::string_view word = text_.slice(pos_ + (raw ? 3 : 1), end);
    if (raw && !can_be_raw(word)) return fail("`" + std::string(word) + "` cannot be a raw lifetime", pos_);
    push(TokenKind::Punct, "'", pos_, Spacing::Joint);
    push(TokenKind::Ident, text_.slice(pos_ + 1, end), pos_ + 1);
    pos_ = end;
  }

  // `//` to the end of the line; `///` (but not `////`) and `//!` are doc comments.
  void line_comment() {
    DocStyle style = at(2) == '!' ? DocStyle::Inner : at(2) == '/' && at(3) != '/' ? DocStyle::Outer : DocStyle::None;
    size_t start = pos_;
    while (pos_ < text_.size() && text_.at(pos_) != '\n') ++pos_;
    if (style != DocStyle::None) doc_comment(style, start, start + 3, pos_, "bare CR not allowed in doc-comment");
  }

  // `/* */`, nested; `/**` (but not `/***` or `/**/`) and `/*!` are doc comments.
  void block_comment() {
    DocStyle style = at(2) == '!'                                   ? DocStyle::Inner
                     : at(2) == '*' && at(3) != '*' && at(3) != '/' ? DocStyle::Outer
                                                                    : DocStyle::None;
    size_t start = pos_;
    pos_ += 2;
    for (size_t depth = 1; depth > 0;) {
      if (pos_ >= text_.size()) {
        return fail(style == DocStyle::None ? "unterminated block comment" : "unterminated block doc-comment", start);
      }
      if (at(0) == '/' && at(1) == '*') {
        ++depth;
        pos_ += 2;
      } else if (at(0) == '*' && at(1) == '/') {
        --depth;
        pos_ += 2;
      } else {
        ++pos_;
      }
    }
    if (style != DocStyle::None)
      doc_comment(style, start, start + 3, pos_ - 2, "bare CR not allowed in block doc-comment");
  }

  // A doc comment reaches the derive as an attribute: `#[doc = "text"]`, or `#![doc = "text"]`
  // for an inner one, every token at the comment's position.
  void doc_comment(DocStyle style, size_t start, size_t from, size_t to, const char* bare_cr_message) {
    for (size_t i = from; i < to; ++i) {
      if (text_.at(i) == '\r') return fail(bare_cr_message, i);
    }
    push(TokenKind::Punct, "#", start);
    if (style == DocStyle::Inner) push(TokenKind::Punct, "!", start);
    push_open(Delimiter::Bracket, start);
    push(TokenKind::Ident, "doc", start);
    push(TokenKind::Punct, "=", start);
    push(TokenKind::Literal, doc_literal(text_, from, to), start);
    push_close(start);
  }

  const SourceText& text_;
  LexResult& out_;
  TokenBufferBuilder tokens_;
  size_t pos_ = 0;
  std::vector<OpenGroup> open_;
  std::optional<ScanError> error_;
};

}  // namespace

std::string LexError::to_string() const {
  return std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message;
}

std::optional<LineCol> LexResult::line_col(Span span) const {
  if ((span & ~kSpanIndexMask) == kSpanSpecial) return std::nullopt;
  uint32_t index = span & kSpanIndexMask;
  if (index >= positions.size()) return std::nullopt;
  return positions[index];
}

LexResult lex(std::string_view source) {
  LexResult result;
  SourceText text;
  size_t failed_at = 0;
  std::optional<ScanError> error;
  if (!text.decode(source, &failed_at)) {
    error = ScanError{"stream did not contain valid UTF-8", failed_at};
  } else {
    error = Lexer(text, &result).run();
  }
  if (error) {
    result = LexResult();
    result.error = LexError{error->message, text.line_col(error->at)};
    return result;
  }
  return result;
}

}  // namespace plome::lexer
