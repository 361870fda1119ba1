// Fuzz target: the whole derive, through the C boundary exactly as the proc macro calls it, on
// every input that lexes and parses as one item, its tree in the node layouts. It must never
// crash; it may panic only for a union, with the walker's message; its output must be a balanced
// stream whose copied tokens name input tokens, and plome-expand's printing of it must lex back
// to the same tokens.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ffi.h"
#include "fuzz_check.h"
#include "input_records.h"
#include "lexer.h"
#include "lib.h"
#include "parser.h"
#include "rust_printer.h"

namespace {

using namespace plome;

constexpr std::string_view kUnionPanicEnd = "Error(\"unexpected unsupported untagged union\")";

void check_output(const PlomeOutput& out, size_t input_count) {
  int depth = 0;
  for (size_t i = 0; i < out.token_count; ++i) {
    const PlomeOutToken& t = out.tokens[i];
    if (t.kind == PLOME_OPEN) ++depth;
    if (t.kind == PLOME_CLOSE) FUZZ_CHECK(--depth >= 0);
    if (t.kind == PLOME_COPY) FUZZ_CHECK(t.source < input_count);
    if (t.kind != PLOME_COPY) FUZZ_CHECK(t.text_offset + t.text_len <= out.text_len);
  }
  FUZZ_CHECK(depth == 0);
}

// The derive's output as plome-expand prints it lexes back to the same tokens.
void check_printed(const TokenBuffer& input) {
  Arena arena;
  Expansion expansion = plomeable_derive(arena, Cursor::over(input));
  if (expansion.failure.panicked()) return;
  lexer::LexResult again = lexer::lex(tools::print_rust(expansion.tokens));
  FUZZ_CHECK(again.ok());
  fuzz::check_same_tokens(expansion.tokens, again.tokens.tokens(), fuzz::Spacings::BeforePunct);
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lexer::LexResult lexed = lexer::lex(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!lexed.ok()) return 0;
  bool is_union = false;
  {
    Arena arena;
    Failure failure(arena);
    const Node* item = parse_derive_input(arena, Cursor::over(lexed.tokens), failure);
    if (!item) return 0;
    fuzz::check_layout(*item);
    is_union = item->is(NodeKind::UnionItem);
  }
  InputRecords in = input_records(lexed.tokens);
  PlomeOutput out;
  plome_derive_expand(in.records.data(), in.records.size(), in.text.data(), in.text.size(), &out);
  if (out.status == PLOME_STATUS_PANIC) {
    std::string_view message(out.message, out.message_len);
    if (!is_union || !ends_with(message, kUnionPanicEnd))
      std::fprintf(stderr, "unexpected panic: %.*s\n", static_cast<int>(message.size()), message.data());
    FUZZ_CHECK(is_union && ends_with(message, kUnionPanicEnd));
  } else {
    FUZZ_CHECK(out.status == PLOME_STATUS_TOKENS && !is_union);
    check_output(out, in.records.size());
    check_printed(lexed.tokens);
  }
  plome_output_free(&out);
  return 0;
}
