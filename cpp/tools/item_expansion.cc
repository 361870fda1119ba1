/*
 * Takes one found item through copying its tokens, parsing, checking the tree and generating the
 * impl. The first stage that fails sets the outcome and returns, so later stages can rely on a
 * parsed and verified tree. Parser and generator messages carry spans into the copied tokens,
 * which are mapped back to file positions; layout problems and panics are plain text and are
 * placed at the item's keyword.
 */
#include "item_expansion.h"

#include "generator.h"
#include "parser.h"
#include "syntax_verify.h"

namespace plome::tools {
namespace {

// Where a span of the item's tokens points in the file: input spans and spans located at an
// input token map through `origin`; the call site is the item's first token.
lexer::LineCol place(const lexer::LexResult& file, const std::vector<uint32_t>& origin, const FoundItem& item,
                     Span span) {
  size_t index = span & kSpanIndexMask;
  bool special = (span & ~kSpanIndexMask) == kSpanSpecial;
  // The copy lacks the derive attributes, so its indices differ from the file's. If seven
  // attribute tokens start at file token 6, the copy's token 0 is file token 13, while a special
  // span falls back to token 6, the attribute's `#`.
  size_t at = !special && index < origin.size() ? origin[index] : item.begin;
  return at < file.positions.size() ? file.positions[at] : lexer::LineCol{};
}

}  // namespace

std::string_view outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Expanded: return "ok";
    case Outcome::Rejected: return "rejected";
    case Outcome::ParseError: return "parse-error";
    case Outcome::BadLayout: return "layout";
    case Outcome::UnionPanic: return "union";
    case Outcome::Panic: return "panic";
  }
  return "?";
}

ItemExpansion expand_item(Arena& arena, const lexer::LexResult& file, const FoundItem& item) {
  std::vector<uint32_t> origin;
  TokenBuffer input = item_tokens(file.tokens, item, &origin);
  ItemExpansion result;
  Failure parse_failure(arena);
  const Node* parsed = parse_derive_input(arena, Cursor::over(input), parse_failure);
  if (!parsed) {
    result.outcome = Outcome::ParseError;
    for (const ErrorMessage& m : parse_failure.rejection().messages)
      result.messages.push_back({std::string(m.text), place(file, origin, item, m.start)});
    return result;
  }
  std::string problem = verify(*parsed);
  if (!problem.empty()) {
    result.outcome = Outcome::BadLayout;
    result.messages.push_back({problem, file.positions[item.keyword]});
    return result;
  }
  Expansion expansion = plomeable_derive_impl(arena, *parsed);
  const Failure& failure = expansion.failure;
  if (failure.panicked()) {
    std::string_view panic(failure.panic_message());
    // Only the end is compared, since the panic text has a prefix; the size check keeps the
    // subtraction from wrapping below zero.
    bool union_panic = item.kind == ItemKind::Union && panic.size() >= kUnionPanicEnd.size() &&
                       panic.compare(panic.size() - kUnionPanicEnd.size(), kUnionPanicEnd.size(), kUnionPanicEnd) == 0;
    result.outcome = union_panic ? Outcome::UnionPanic : Outcome::Panic;
    result.messages.push_back({std::string(panic), file.positions[item.keyword]});
    return result;
  }
  if (failure.rejected()) {
    result.outcome = Outcome::Rejected;
    for (const ErrorMessage& m : failure.rejection().messages)
      result.messages.push_back({std::string(m.text), place(file, origin, item, m.start)});
    return result;
  }
  // A union that got this far was neither refused nor rejected, which counts as a fault.
  if (item.kind == ItemKind::Union) {
    result.outcome = Outcome::Panic;
    result.messages.push_back({"a union was expanded instead of refused", file.positions[item.keyword]});
    return result;
  }
  result.tokens.assign(expansion.tokens.begin(), expansion.tokens.end());
  return result;
}

}  // namespace plome::tools
