// plome-expand: shows what `#[derive(Plomeable)]` writes for the items of Rust source files.
//
//   plome-expand [--all] [--macro-calls] [--check] PATH...    (--help lists the options)
//
// Each PATH is a .rs file or a directory searched for .rs files. Every struct, enum and union
// that derives Plomeable (with --all: every one) is expanded, and the generated impl is printed
// as Rust source. A parse failure, a compile error of the derive or a panic is printed as
// `file:line:col: kind: message` on stderr, and the exit status is 1. --macro-calls also looks
// for items inside the bodies of macro calls (never inside `macro_rules!`).
//
// --check prints one line per item instead, `file:line:col: OUTCOME PLACE kind Name[: message]`
// with PLACE `code` or `macro-call`, and exits with 1 only for outcomes that are faults of the
// derive (parse errors, parsed trees that break a node layout, panics other than a union's,
// files that do not lex); it is what the corpus run uses. It type-checks nothing: an item whose
// expansion the compiler would refuse still counts as ok (scripts/corpus-compile.sh compiles them).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "file_io.h"
#include "item_expansion.h"
#include "rust_printer.h"

namespace {

using namespace plome;
using namespace plome::tools;

struct Options {
  bool all = false;
  bool check = false;
  MacroCalls macro_calls = MacroCalls::Skip;
  std::vector<std::string> files;
};

// One line of text: a message's line breaks become `\n`.
std::string one_line(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string where(const std::string& path, lexer::LineCol at) {
  return path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

class Expander {
 public:
  explicit Expander(const Options& options) : options_(options) {}

  void file(const std::string& path) {
    std::string source;
    if (!read_file(path, &source)) return fault(path + ": cannot read the file");
    lexer::LexResult lexed = lexer::lex(source);
    if (!lexed.ok()) {
      const char* kind = options_.check ? "lex-error" : "error";
      return fault(where(path, lexed.error->at) + ": " + kind + ": " + one_line(lexed.error->message));
    }
    for (const FoundItem& item : find_items(lexed.tokens, options_.macro_calls)) {
      if (!options_.all && !item.derives_plomeable) continue;
      Arena arena;
      ItemExpansion result = expand_item(arena, lexed, item);
      std::string name(lexed.tokens.tokens()[item.name].text);
      std::string head = std::string(item_kind_name(item.kind)) + " " + name;
      const char* place = item.in_macro_call ? "macro-call " : "code ";
      std::string at = where(path, lexed.positions[item.keyword]);
      if (options_.check) {
        report_check(at, place + head, result);
      } else if (result.outcome == Outcome::Expanded) {
        std::printf("%s// derive(Plomeable) on `%s` at %s\n%s", printed_ ? "\n" : "", head.c_str(), at.c_str(),
                    print_rust(result.tokens).c_str());
        printed_ = true;
      } else {
        report_errors(path, result);
      }
    }
  }

  int status() const { return failed_ ? 1 : 0; }

 private:
  void fault(const std::string& line) {
    std::fprintf(options_.check ? stdout : stderr, "%s\n", line.c_str());
    failed_ = true;
  }

  void report_check(const std::string& at, const std::string& head, const ItemExpansion& result) {
    std::string line = at + ": " + std::string(outcome_name(result.outcome)) + " " + head;
    if (!result.messages.empty()) line += ": " + one_line(result.messages.front().text);
    std::printf("%s\n", line.c_str());
    Outcome o = result.outcome;
    if (o == Outcome::ParseError || o == Outcome::BadLayout || o == Outcome::Panic) failed_ = true;
  }

  void report_errors(const std::string& path, const ItemExpansion& result) {
    const char* kind = result.outcome == Outcome::Panic || result.outcome == Outcome::UnionPanic ? "panic" : "error";
    for (const PlacedMessage& m : result.messages)
      std::fprintf(stderr, "%s: %s: %s\n", where(path, m.at).c_str(), kind, m.text.c_str());
    failed_ = true;
  }

  const Options& options_;
  bool failed_ = false;
  bool printed_ = false;  // whether an expansion was printed yet
};

int usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: plome-expand [--all] [--macro-calls] [--check] PATH...\n"
               "  --all          expand every struct, enum and union, not only those that derive Plomeable\n"
               "  --macro-calls  also look for items inside the bodies of macro calls\n"
               "  --check        print one outcome line per item; the derive's output is parsed and\n"
               "                 expanded only, never type-checked: compile it to know that it builds\n");
  return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return usage(stdout);
    } else if (arg == "--all") {
      options.all = true;
    } else if (arg == "--macro-calls") {
      options.macro_calls = MacroCalls::LookInside;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage();
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) return usage();
  for (const std::string& path : paths) {
    if (!collect_files(path, ".rs", &options.files)) {
      std::fprintf(stderr, "%s: cannot list the directory\n", path.c_str());
      return 2;
    }
  }
  try {
    Expander expander(options);
    for (const std::string& file : options.files) expander.file(file);
    return expander.status();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plome-expand: %s\n", e.what());
    return 2;
  }
}
