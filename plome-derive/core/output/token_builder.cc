/*
 * Interprets Rust text with numbered holes and appends the result to one flat vector of tokens.
 * `write` sorts characters through a table built at compile time, gathers runs of them and hands
 * each run to the member that pushes its tokens; a hole is dispatched by its kind to the same
 * members. Groups are an Open and a Close in that vector, and `open_` stacks the indices of the
 * groups still open, so each `close` needs an earlier `open`.
 */
#include "token_builder.h"

#include "force_inline.h"

namespace plome {

namespace {

Token make(TokenKind kind, Str text, Span span) {
  Token t;
  t.kind = kind;
  t.text = text;
  t.span = span;
  return t;
}

// The punctuation token of the character at `c`. Only punctuation is classified here: the
// output is read back for its characters (ffi_output.cc), but never parsed, so its identifiers
// need no keyword lookup.
PLOME_FORCE_INLINE Token make_punct(const char* c, Spacing spacing, Span span) {
  // The text is a one-character slice of the caller's run, not a copy, and the tag is the
  // character itself.
  Token t = make(TokenKind::Punct, Str(c, 1), span);
  t.tag = static_cast<uint8_t>(*c);
  t.spacing = spacing;
  return t;
}

// The escape of a character that a string literal cannot hold as it is, or nullptr.
const char* escape_of(char c) {
  // Each escape must stay two characters long, as string_literal counts and copies exactly that
  // many.
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\0': return "\\0";
    default: return nullptr;
  }
}

// What a template's character starts or continues. The interpreter reads every character of
// every template, and the core is compiled without optimisation, where a test of ranges, a sparse
// switch or an accessor per character costs a call or a run of branches: so its loop indexes this
// table itself and switches over these few dense values, which is one jump.
enum class CharClass : uint8_t {
  // Other has to come first: its value 0 is what the zero-initialised table holds for characters
  // that are never set.
  Other, Space, Word, Punct, Apostrophe, Hole, OpenParen, OpenBracket, OpenBrace, Close
};

struct CharClasses {
  constexpr CharClasses() {
    for (int c = 'a'; c <= 'z'; ++c) of[c] = CharClass::Word;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = CharClass::Word;
    // Digits continue words such as `u8`; a word of digits alone would come out as an identifier
    // too.
    for (int c = '0'; c <= '9'; ++c) of[c] = CharClass::Word;
    set("_", CharClass::Word);
    set("!#%&*+,-./:;<=>?@^|~", CharClass::Punct);
    set(" \n", CharClass::Space);
    set("'", CharClass::Apostrophe);
    set("$", CharClass::Hole);
    set("(", CharClass::OpenParen);
    set("[", CharClass::OpenBracket);
    set("{", CharClass::OpenBrace);
    set(")]}", CharClass::Close);
  }
  constexpr void set(const char* chars, CharClass c) {
    // Without the cast, a byte above 127 would be a negative index where char is signed.
    for (; *chars; ++chars) of[static_cast<unsigned char>(*chars)] = c;
  }
  CharClass of[256] = {};
};

constexpr CharClasses kCharClasses;

}  // namespace

Hole::Hole(Str ident) : kind_(Kind::Ident), text_(ident) {}
Hole::Hole(Str ident, Span span) : kind_(Kind::SpannedIdent), span_(span), text_(ident) {}
Hole::Hole(LifetimeText lt) : kind_(Kind::Lifetime), text_(lt.text) {}
// From here down to the Trees constructor, and for the lists, a hole keeps only an address, so
// what it refers to must live until `write` returns.
Hole::Hole(const Token& token) : kind_(Kind::Token), token_(&token) {}
Hole::Hole(const Node& node) : kind_(Kind::Node), node_(&node) {}
Hole::Hole(const Vec<Token>& trees) : kind_(Kind::Trees), trees_(&trees) {}
Hole::Hole(Kind kind, Str text) : kind_(kind), text_(text) {}
Hole::Hole(Kind kind, const Vec<const Node*>* nodes) : kind_(kind), nodes_(nodes) {}
Hole::Hole(Kind kind, const Vec<const Token*>* tokens) : kind_(kind), tokens_(tokens) {}

Hole Hole::string_literal(Str value) { return Hole(Kind::String, value); }
Hole Hole::separated(const Vec<const Node*>& nodes) { return Hole(Kind::SeparatedNodes, &nodes); }
Hole Hole::separated(const Vec<const Token*>& tokens) { return Hole(Kind::SeparatedTokens, &tokens); }
Hole Hole::terminated(const Vec<const Node*>& nodes) { return Hole(Kind::TerminatedNodes, &nodes); }

void TokenBuilder::write(Str text, std::initializer_list<Hole> holes, Span span) {
  const char* at = text.begin();
  const char* end = text.end();
  const CharClass* of = kCharClasses.of;
  while (at < end) {
    const char* start = at;
    switch (of[static_cast<unsigned char>(*at++)]) {
      case CharClass::Space: continue;
      case CharClass::Word:
        while (at < end && of[static_cast<unsigned char>(*at)] == CharClass::Word) ++at;
        ident(Str(start, at - start), span);
        continue;
      case CharClass::Punct:
      // A character outside the table, such as a double quote, starts a punctuation run as well.
      // String literals are written through a hole instead.
      case CharClass::Other:
        while (at < end && of[static_cast<unsigned char>(*at)] == CharClass::Punct) ++at;
        punct(Str(start, at - start), span);
        continue;
      case CharClass::Apostrophe:
        while (at < end && of[static_cast<unsigned char>(*at)] == CharClass::Word) ++at;
        lifetime(Str(start, at - start), span);
        continue;
      case CharClass::OpenParen: open(Delimiter::Paren, span); continue;
      case CharClass::OpenBracket: open(Delimiter::Bracket, span); continue;
      case CharClass::OpenBrace: open(Delimiter::Brace, span); continue;
      case CharClass::Close: close(); continue;
      // Only a hole leaves the switch; the other cases go on with the loop.
      case CharClass::Hole: break;
    }
    // One digit is read, so `$12` is hole 1 followed by the word `2`. The digit must be there and
    // must be below the number of holes, as neither is checked. A hole may be used more than once.
    const Hole& hole = holes.begin()[*at++ - '0'];
    switch (hole.kind_) {
      case Hole::Kind::Ident: ident(hole.text_, span); break;
      case Hole::Kind::SpannedIdent: ident(hole.text_, hole.span_); break;
      case Hole::Kind::Lifetime: lifetime(hole.text_, span); break;
      case Hole::Kind::Token: token(*hole.token_); break;
      case Hole::Kind::Node: append(*hole.node_); break;
      case Hole::Kind::Trees: append_trees(*hole.trees_); break;
      case Hole::Kind::String: string_literal(hole.text_, span); break;
      case Hole::Kind::SeparatedNodes: append_separated(*hole.nodes_, ","); break;
      case Hole::Kind::SeparatedTokens: append_separated(*hole.tokens_, ","); break;
      case Hole::Kind::TerminatedNodes: append_terminated(*hole.nodes_, ","); break;
    }
  }
}

void TokenBuilder::ident(Str text, Span span) { tokens_.push_back(make(TokenKind::Ident, text, span)); }

void TokenBuilder::punct(Str chars, Span span) {
  const char* end = chars.end();
  for (const char* c = chars.begin(); c < end; ++c) {
    // For `<<=` this gives `<` joint, `<` joint and `=` alone.
    tokens_.push_back(make_punct(c, c + 1 < end ? Spacing::Joint : Spacing::Alone, span));
  }
}

void TokenBuilder::lifetime(Str text, Span span) {
  // The text must begin with its apostrophe: `'static` becomes a joint `'` and the identifier
  // `static`, both pointing into the same text.
  tokens_.push_back(make_punct(text.data(), Spacing::Joint, span));
  ident(Str(text.data() + 1, text.size() - 1), span);
}

void TokenBuilder::string_literal(Str value, Span span) {
  // Every escape is two characters, so the text's length is known before it is written.
  size_t size = value.size() + 2;
  // The value a"b has 3 characters, plus 2 quotes and 1 backslash, which makes 6.
  for (char c : value) size += escape_of(c) ? 1 : 0;
  // The token keeps pointing at this text after the call, so it is made in the arena.
  char* text = arena_.make_array<char>(size);
  char* at = text;
  *at++ = '"';
  for (char c : value) {
    if (const char* escape = escape_of(c)) {
      *at++ = escape[0];
      *at++ = escape[1];
    } else {
      *at++ = c;
    }
  }
  *at = '"';
  tokens_.push_back(make(TokenKind::Literal, Str(text, size), span));
}

void TokenBuilder::open(Delimiter delim, Span span) {
  Token t = make(TokenKind::Open, Str(), span);
  t.delim = delim;
  // Taken before the push, the size is the index that the Open token is about to get.
  open_.push_back(tokens_.size());
  tokens_.push_back(t);
}

void TokenBuilder::close() {
  size_t at = open_.back();
  open_.pop_back();
  // The distance from Open to Close, measured before Close is pushed. For `(a)` with Open at index
  // 4, the size is 6 and the distance 2, so Close lands at index 6.
  Token close = close_group_of(tokens_[at], tokens_.size() - at);
  tokens_.push_back(close);
}

void TokenBuilder::token(const Token& token) {
  if (token.is_open()) {
    // Groups are opened and closed anew rather than copied, so that their lengths are measured in
    // this output. open() knows nothing of `source`, so it is set afterwards.
    open(token.delim, token.span);
    tokens_.back().source = token.source;
  } else if (token.is_close()) {
    close();
  } else {
    tokens_.push_back(token);
  }
}

void TokenBuilder::append(const Node& node) {
  size_t before = tokens_.size();
  append_tree(node);
  // If the node wrote nothing, the last token belongs to earlier output and its spacing must stay.
  if (tokens_.size() > before && tokens_.back().is_punct()) tokens_.back().spacing = Spacing::Alone;
}

void TokenBuilder::append_separated(const Vec<const Node*>& nodes, Str separator) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    // No comma comes before the first node, so an empty list writes nothing and a single node
    // stands bare.
    if (i > 0) punct(separator);
    append(*nodes[i]);
  }
}

void TokenBuilder::append_separated(const Vec<const Token*>& tokens, Str separator) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) punct(separator);
    token(*tokens[i]);
  }
}

void TokenBuilder::append_terminated(const Vec<const Node*>& nodes, Str terminator) {
  for (const Node* node : nodes) {
    // Since each node brings its own comma, another list can follow directly, even when either one
    // is empty.
    append(*node);
    punct(terminator);
  }
}

void TokenBuilder::append_tree(const Node& node) {
  // The recursion goes through append_tree and not append, so that only the end of the outermost
  // node is made alone; punctuation that ends an inner node keeps its spacing with what follows.
  for (const Element& e : node) {
    if (e.token)
      token(*e.token);
    else
      append_tree(*e.node);
  }
}

}  // namespace plome
