/*
 * Builds one string from a token range in a single pass, putting a space before a token unless it
 * is the first output or glues to a joint punctuation character just before it.
 */
#include "render_text.h"

namespace plome {
namespace {

bool invisible(const Token& t) { return (t.is_open() || t.is_close()) && t.delim == Delimiter::None; }

// Indexed by the Delimiter value, so the tables must keep that enum's order; None has no entry and
// must be filtered out first.
std::string_view delimiter_text(const Token& t) {
  static constexpr std::string_view kOpen[] = {"(", "{", "["};
  static constexpr std::string_view kClose[] = {")", "}", "]"};
  size_t d = static_cast<size_t>(t.delim);
  return t.is_open() ? kOpen[d] : kClose[d];
}

bool glues_to_joint_punct(const Token& t) { return t.is_ident() || t.is_punct() || t.is_literal(); }

}  // namespace

std::string render_tokens(const Token* begin, const Token* end) {
  std::string out;
  bool after_joint = false;
  for (const Token* t = begin; t != end; ++t) {
    // Skipping leaves after_joint as it was, so gluing works across an invisible group's edge.
    if (invisible(*t)) continue;
    bool glued = after_joint && glues_to_joint_punct(*t);
    if (!out.empty() && !glued) out += ' ';
    out += t->is_open() || t->is_close() ? delimiter_text(*t) : std::string_view(t->text);
    after_joint = t->is_punct() && t->joint();
  }
  return out;
}

}  // namespace plome
