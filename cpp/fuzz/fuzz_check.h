// Checks shared by the fuzz targets. A failed check aborts, which the fuzzer reports as a crash
// with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "syntax.h"
#include "syntax_verify.h"
#include "token.h"
#include "token_span.h"

#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

namespace plome::fuzz {

// Every Open's group_len leads to a Close of the same delimiter, and groups nest.
inline void check_balanced(TokenSpan tokens) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].is_open()) {
      FUZZ_CHECK(i + tokens[i].group_len < tokens.size());
      open.push_back(i);
    } else if (tokens[i].is_close()) {
      FUZZ_CHECK(!open.empty());
      FUZZ_CHECK(open.back() + tokens[open.back()].group_len == i);
      FUZZ_CHECK(tokens[open.back()].delim == tokens[i].delim);
      open.pop_back();
    }
  }
  FUZZ_CHECK(open.empty());
}

// Every node of the tree has its kind's child layout (syntax_verify.h).
inline void check_layout(const Node& root) {
  std::string problem = verify(root);
  if (!problem.empty()) std::fprintf(stderr, "layout: %s\n", problem.c_str());
  FUZZ_CHECK(problem.empty());
}

enum class Spacings { All, BeforePunct };

// Same kinds, texts, delimiters and spacing of punctuation, position by position. With
// Spacings::BeforePunct the spacing of a punctuation character counts only where another one
// follows it, the one place where it changes what the tokens mean.
inline void check_same_tokens(TokenSpan a, TokenSpan b, Spacings spacings = Spacings::All) {
  FUZZ_CHECK(a.size() == b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    FUZZ_CHECK(a[i].kind == b[i].kind);
    FUZZ_CHECK(a[i].text == b[i].text);
    if (a[i].is_open() || a[i].is_close()) FUZZ_CHECK(a[i].delim == b[i].delim);
    bool before_punct = i + 1 < a.size() && a[i + 1].is_punct();
    if (a[i].is_punct() && (spacings == Spacings::All || before_punct)) FUZZ_CHECK(a[i].spacing == b[i].spacing);
  }
}

}  // namespace plome::fuzz
