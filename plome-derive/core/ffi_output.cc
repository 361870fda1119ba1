#include "ffi_output.h"

#include <cstring>
#include <string_view>

#include "text_hash.h"

namespace plome {

// The records carry the core's own codes, cast.
static_assert(PLOME_IDENT == static_cast<int>(TokenKind::Ident) && PLOME_PUNCT == static_cast<int>(TokenKind::Punct) &&
              PLOME_LITERAL == static_cast<int>(TokenKind::Literal) && PLOME_OPEN == static_cast<int>(TokenKind::Open) &&
              PLOME_CLOSE == static_cast<int>(TokenKind::Close));
static_assert(PLOME_DELIM_PARENTHESIS == static_cast<int>(Delimiter::Paren) &&
              PLOME_DELIM_BRACE == static_cast<int>(Delimiter::Brace) &&
              PLOME_DELIM_BRACKET == static_cast<int>(Delimiter::Bracket) &&
              PLOME_DELIM_NONE == static_cast<int>(Delimiter::None));
static_assert(PLOME_SPACING_ALONE == static_cast<int>(Spacing::Alone) &&
              PLOME_SPACING_JOINT == static_cast<int>(Spacing::Joint));

namespace {

void append(std::vector<char>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Numbers the distinct identifier texts of the output and writes each text once, so that the
// Rust side makes each distinct identifier once and copies it for the others.
class SymbolTable {
 public:
  // Room for max_symbols symbols, taken from the arena.
  SymbolTable(Arena& arena, size_t max_symbols, std::vector<char>& text)
      : text_(text), slot_count_(slot_count_for(max_symbols)) {
    slots_ = arena.make_array<uint32_t>(slot_count_);
    std::memset(slots_, 0, slot_count_ * sizeof(uint32_t));
    symbols_ = arena.make_array<Symbol>(max_symbols);
  }

  // Sets the record's symbol and text, the text being written at the symbol's first use.
  void intern(std::string_view name, PlomeOutToken& r) {
    size_t slot = find_slot(slots_, slot_count_, hash_text(name), [&](uint32_t index) {
      const Symbol& s = symbols_[index];
      return std::string_view(text_.data() + s.offset, s.len) == name;
    });
    if (slots_[slot] == 0) {
      symbols_[count_] = Symbol{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(name.size())};
      slots_[slot] = static_cast<uint32_t>(++count_);
      append(text_, name);
    }
    const Symbol& s = symbols_[slots_[slot] - 1];
    r.symbol = slots_[slot] - 1;
    r.text_offset = s.offset;
    r.text_len = s.len;
  }

  size_t count() const { return count_; }

 private:
  struct Symbol {
    uint32_t offset, len;
  };
  std::vector<char>& text_;
  size_t slot_count_;
  uint32_t* slots_ = nullptr;  // symbol number + 1; 0 for an empty slot
  Symbol* symbols_ = nullptr;
  size_t count_ = 0;
};

bool is_copy(const Token& t) {
  return t.source != kNoSource && (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal);
}

}  // namespace

void write_output_records(Arena& arena, const std::vector<Token>& tokens, OutputRecords& out) {
  // At most one symbol per token: no count of the identifiers is needed first.
  SymbolTable symbols(arena, tokens.size(), out.text);
  out.tokens.reserve(tokens.size());
  for (const Token& t : tokens) {
    out.tokens.emplace_back();
    PlomeOutToken* r = &out.tokens.back();
    r->span = t.span;
    if (is_copy(t)) {
      r->kind = PLOME_COPY;
      r->source = t.source;
    } else {
      r->kind = static_cast<uint8_t>(t.kind);
      switch (t.kind) {
        case TokenKind::Ident: {
          std::string_view name = unraw(t.text);
          r->flag = name.size() != t.text.size();
          symbols.intern(name, *r);
          break;
        }
        case TokenKind::Punct:
          r->flag = static_cast<uint8_t>(t.spacing);
          r->punct = static_cast<uint8_t>(t.text[0]);
          break;
        case TokenKind::Literal:
          r->text_offset = static_cast<uint32_t>(out.text.size());
          r->text_len = static_cast<uint32_t>(t.text.size());
          append(out.text, t.text);
          break;
        case TokenKind::Open:
        case TokenKind::Close: r->flag = static_cast<uint8_t>(t.delim); break;
      }
    }
  }
  out.symbol_count = symbols.count();
}

}  // namespace plome
