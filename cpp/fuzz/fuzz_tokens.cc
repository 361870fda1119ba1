#include "fuzz_tokens.h"

#include <string_view>
#include <vector>

#include "token_buffer_builder.h"

namespace plome::fuzz {
namespace {

// Byte values below kFirstWord: 0 closes a group, 1..4 open one (), {}, [], invisible; then
// the punctuation characters alone, then joint; then the words and literals below.
constexpr std::string_view kPunct = "+-*/%^!&|=<>@.,;:#$?~'";
constexpr size_t kFirstPunct = 5;
constexpr size_t kFirstJoint = kFirstPunct + kPunct.size();
constexpr size_t kFirstWord = kFirstJoint + kPunct.size();

constexpr std::string_view kWords[] = {
    "struct", "enum", "union", "pub", "crate", "self", "super", "Self", "in", "where", "for", "dyn", "impl", "fn",
    "unsafe", "extern", "const", "mut", "as", "static", "async", "move", "ref", "box", "let", "if", "else", "match",
    "loop", "while", "break", "continue", "return", "yield", "use", "type", "trait", "mod", "raw", "try", "r#try",
    "r#struct", "_", "a", "b", "x", "T", "U", "F", "N", "u8", "usize", "str", "Vec", "Option", "Box", "Fn", "FnOnce",
    "PhantomData", "Sized", "Send", "Clone", "core", "std", "marker", "plome", "prove_covariance_manually", "derive",
    "doc", "repr", "cfg", "static_lt", "C", "Plomeable", "Output", "macro_rules", "default", "auto", "safe",
    "__binding_0", "plome_derive", "i32", "String", "Cell", "RefCell", "dead_code", "inline", "true", "false",
};
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

constexpr std::string_view kLiterals[] = {
    "0", "1", "3", "1u8", "0x10", "1.5", "1e3", "'c'", "'\\n'", "b'x'", "\"s\"", "\"\"", "b\"bytes\"", "r\"raw\"",
    "r#\"raw\"#", "c\"c\"", "\"a\\\"b\"", "255u8", "-1", "1_000",
};
constexpr size_t kLiteralCount = sizeof(kLiterals) / sizeof(kLiterals[0]);
constexpr size_t kVocabulary = kFirstWord + kWordCount + kLiteralCount;

static_assert(kVocabulary <= 256, "the vocabulary must fit in a byte");

constexpr size_t word_index(std::string_view word) {
  size_t w = 0;
  while (w < kWordCount && kWords[w] != word) ++w;
  return w;
}

Token leaf(TokenKind kind, std::string_view text, uint32_t index) {
  Token t;
  t.kind = kind;
  t.text = text;
  t.span = input_span(index);
  t.source = index;
  return t;
}

}  // namespace

TokenBuffer tokens_from_bytes(const uint8_t* data, size_t size) {
  TokenBufferBuilder out;
  size_t depth = 0;
  auto index = [&out] { return static_cast<uint32_t>(out.size()); };
  for (size_t i = 0; i < size; ++i) {
    size_t b = data[i] % kVocabulary;
    if (b == 0) {
      if (depth > 0) {
        out.close_group();
        --depth;
      }
    } else if (b < kFirstPunct) {
      out.open_group(static_cast<Delimiter>(b - 1), input_span(index()));
      ++depth;
    } else if (b < kFirstWord) {
      bool joint = b >= kFirstJoint;
      Token t = leaf(TokenKind::Punct, kPunct.substr(b - (joint ? kFirstJoint : kFirstPunct), 1), index());
      t.spacing = joint ? Spacing::Joint : Spacing::Alone;
      out.push(t);
    } else if (b < kFirstWord + kWordCount) {
      out.push(leaf(TokenKind::Ident, kWords[b - kFirstWord], index()));
    } else {
      out.push(leaf(TokenKind::Literal, kLiterals[b - kFirstWord - kWordCount], index()));
    }
  }
  for (; depth > 0; --depth) out.close_group();
  // Each Close carries the span and source of its Open, as the lexer and the bridge make them.
  std::vector<Token> tokens = out.finish().tokens();
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].is_open()) tokens[i + tokens[i].group_len].source = tokens[i].source;
  }
  return TokenBuffer(std::move(tokens));
}

std::string bytes_from_tokens(const TokenBuffer& tokens) {
  std::string out;
  for (const Token& t : tokens.tokens()) {
    size_t b = 0;
    switch (t.kind) {
      case TokenKind::Close: b = 0; break;
      case TokenKind::Open: b = 1 + static_cast<size_t>(t.delim); break;
      case TokenKind::Punct: {
        size_t at = kPunct.find(std::string_view(t.text));
        b = at == std::string_view::npos ? kFirstPunct : (t.joint() ? kFirstJoint : kFirstPunct) + at;
        break;
      }
      case TokenKind::Ident: {
        size_t w = word_index(std::string_view(t.text));
        b = kFirstWord + (w < kWordCount ? w : word_index("x"));
        break;
      }
      case TokenKind::Literal: {
        b = kFirstWord + kWordCount;  // `0`
        for (size_t l = 0; l < kLiteralCount; ++l)
          if (kLiterals[l] == t.text) b = kFirstWord + kWordCount + l;
        break;
      }
    }
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace plome::fuzz
