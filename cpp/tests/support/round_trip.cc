#include "round_trip.h"

#include "arena.h"
#include "syntax_verify.h"
#include "token_builder.h"

namespace plome::testing {

namespace {

std::string describe_token(const Token& t) {
  static constexpr const char* kKinds[] = {"ident", "punct", "literal", "open", "close"};
  std::string out = kKinds[static_cast<int>(t.kind)];
  out += " '" + std::string(t.text) + "'";
  if (t.is_punct()) out += t.joint() ? " joint" : " alone";
  if (t.is_open() || t.is_close()) out += " delim " + std::to_string(static_cast<int>(t.delim));
  return out + " span " + std::to_string(t.span);
}

bool same_token(const Token& a, const Token& b) {
  if (a.kind != b.kind || a.text != b.text || a.span != b.span) return false;
  if (a.is_punct() && a.spacing != b.spacing) return false;
  return !(a.is_open() || a.is_close()) || a.delim == b.delim;
}

}  // namespace

std::string round_trip_mismatch(const TokenBuffer& input, Rule rule) {
  Arena arena;
  Failure failure(arena);
  const Node* node = parse_all(arena, Cursor::over(input), rule, failure);
  if (!node) return "parse error: " + std::string(failure.rejection().messages[0].text);
  std::string problem = verify(*node);
  if (!problem.empty()) return "layout: " + problem;
  TokenBuilder out(arena);
  out.append(*node);
  const auto& want = input.tokens();
  const auto& got = out.tokens();
  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    if (i >= got.size()) return "token #" + std::to_string(i) + " missing: " + describe_token(want[i]);
    if (i >= want.size()) return "extra token #" + std::to_string(i) + ": " + describe_token(got[i]);
    if (!same_token(want[i], got[i]))
      return "token #" + std::to_string(i) + ": " + describe_token(got[i]) + " instead of " + describe_token(want[i]);
  }
  return "";
}

}  // namespace plome::testing
