#include "spaced_tokens.h"

namespace plome::testing {

std::string spaced(const Vec<Token>& tokens) {
  std::string text;
  for (const Token& t : tokens) {
    if (t.is_open() || t.is_close()) {
      const char* delims[] = {"()", "{}", "[]", "  "};
      text += delims[static_cast<int>(t.delim)][t.is_open() ? 0 : 1];
    } else {
      text.append(t.text.data(), t.text.size());
    }
    if (!(t.is_punct() && t.joint())) text += ' ';
  }
  return text;
}

}  // namespace plome::testing
