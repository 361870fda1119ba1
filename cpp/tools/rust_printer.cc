#include "rust_printer.h"

#include <vector>

namespace plome::tools {
namespace {

class Printer {
 public:
  std::string run(TokenSpan tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
      print(tokens[i], next);
    }
    if (!out_.empty() && out_.back() != '\n') out_ += '\n';
    return std::move(out_);
  }

 private:
  // Line breaks only where braces (or nothing) enclose the token: `[u8; 4]` stays on a line.
  bool breaking() const { return groups_.empty() || groups_.back() == Delimiter::Brace; }

  void print(const Token& t, const Token* next) {
    if (t.is_open() && t.delim != Delimiter::None) return open(t);
    if (t.is_close() && t.delim != Delimiter::None) return close(t, next);
    if (t.is_open() || t.is_close()) return;  // an invisible group prints its contents only
    word(std::string_view(t.text), glued_to_previous(t));
    after_joint_ = t.is_punct() && t.joint();
    after_punct_ = t.is_punct();
    // A joint `;` (as in `;#`) stays glued to what follows.
    if (t.is_punct(';') && !t.joint() && breaking()) newline();
  }

  void open(const Token& t) {
    static constexpr char kOpen[] = {'(', '{', '['};
    // `#[attr]` and `#![attr]` keep their brackets at the `#` or `!`.
    bool attribute = t.delim == Delimiter::Bracket && (last_ == "#" || last_ == "!");
    word(std::string(1, kOpen[static_cast<int>(t.delim)]), attribute);
    groups_.push_back(t.delim);
    after_open_ = true;
    after_joint_ = false;
    after_punct_ = false;
    if (t.delim == Delimiter::Brace) {
      ++indent_;
      newline();
    }
  }

  void close(const Token& t, const Token* next) {
    static constexpr char kClose[] = {')', '}', ']'};
    groups_.pop_back();
    if (t.delim == Delimiter::Brace) {
      --indent_;
      newline();
    }
    word(std::string(1, kClose[static_cast<int>(t.delim)]), true);
    after_joint_ = false;
    after_punct_ = false;
    // `},`, `} => {`, `}.f()`, `} else {` and `})` go on on the same line.
    bool continues = next && ((next->is_punct() && !next->is_punct('#')) || next->is_close() || next->is_ident("else"));
    if (t.delim == Delimiter::Brace && breaking() && !continues) newline();
  }

  // No space after a joint punctuation character (`::`, `'a`), inside the delimiters of a group,
  // or before `,` and `;` (unless a space keeps an alone punctuation character alone: `* ,`).
  bool glued_to_previous(const Token& t) const {
    if (after_joint_ || after_open_) return true;
    return (t.is_punct(',') || t.is_punct(';')) && !after_punct_;
  }

  void word(const std::string_view text, bool glued) {
    if (!at_line_start_ && !glued) out_ += ' ';
    if (at_line_start_) out_.append(4 * static_cast<size_t>(indent_ < 0 ? 0 : indent_), ' ');
    out_.append(text.data(), text.size());
    last_ = text;
    at_line_start_ = false;
    after_open_ = false;
  }

  void newline() {
    if (at_line_start_) return;
    out_ += '\n';
    at_line_start_ = true;
  }

  std::string out_;
  std::string last_;  // the last token printed
  std::vector<Delimiter> groups_;
  int indent_ = 0;
  bool at_line_start_ = true;
  bool after_joint_ = false;
  bool after_punct_ = false;
  bool after_open_ = false;
};

}  // namespace

std::string print_rust(TokenSpan tokens) { return Printer().run(tokens); }

}  // namespace plome::tools
