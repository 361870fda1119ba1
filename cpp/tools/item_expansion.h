// Runs the derive on one item found in a source file and says what came of it, with every
// message placed at a line and column of that file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arena.h"
#include "item_finder.h"
#include "lexer.h"

namespace plome::tools {

enum class Outcome {
  Expanded,     // one impl item
  Rejected,     // compile errors written by the generator (several lifetimes, a packed manual item)
  ParseError,   // the parser refused the item
  BadLayout,    // the parsed tree breaks a node kind's layout (syntax_verify.h): a parser fault
  UnionPanic,   // a union, refused with exactly the walker's panic
  Panic,        // any other panic, or a union that did not get the walker's panic
};

std::string_view outcome_name(Outcome outcome);

struct PlacedMessage {
  std::string text;
  lexer::LineCol at;
};

struct ItemExpansion {
  Outcome outcome = Outcome::Expanded;
  std::vector<Token> tokens;            // Expanded: the impl; texts live in `arena`
  std::vector<PlacedMessage> messages;  // every other outcome: at least one
};

// The end of the panic message a union gets.
constexpr std::string_view kUnionPanicEnd = "Error(\"unexpected unsupported untagged union\")";

// Parses and expands `item` of the lexed `file`. Output tokens point into `arena` and into
// `file`, which must outlive them.
ItemExpansion expand_item(Arena& arena, const lexer::LexResult& file, const FoundItem& item);

}  // namespace plome::tools
