// The C++ core alone, on representative items of each output form and on items of growing
// size: time per item and per input token, for the core's own entry (parse, analysis, form) and
// for the C entry the proc macro calls (which adds reading the flat records and writing the
// output records).
//
//   core_bench [--benchmark_filter=REGEX] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ffi.h"
#include "input_records.h"
#include "lexer.h"
#include "lib.h"

namespace {

using namespace plome;

struct Sample {
  const char* name;
  std::string source;
};

std::string wide_struct(int fields) {
  std::string s = "struct Wide<'a, T: Clone> {\n";
  for (int i = 0; i < fields; ++i) {
    const char* types[] = {"&'a str", "Vec<T>", "u32", "Option<&'a [u8]>", "(u32, &'a str)"};
    s += "    f" + std::to_string(i) + ": " + types[i % 5] + ",\n";
  }
  return s + "}";
}

std::string wide_enum(int variants) {
  std::string s = "enum Wide<'a, T> {\n";
  for (int i = 0; i < variants; ++i) {
    std::string v = "V" + std::to_string(i);
    const char* shapes[] = {"", "(&'a str)", " { a: Vec<T>, b: u64 }"};
    s += "    " + v + shapes[i % 3] + ",\n";
  }
  return s + "}";
}

std::vector<Sample> samples() {
  return {
      {"lifetime_free", "/// A point.\n#[derive(Plomeable)]\npub struct Point { x: f64, y: f64, label: String }"},
      {"automatic", "#[derive(Plomeable)]\npub struct Record<'a> { name: &'a str, tags: Vec<&'a str>, line: u32 }"},
      {"automatic_generic",
       "pub struct Cache<'a, K: Clone + 'static, V> where V: Default { keys: Vec<K>, values: "
       "std::collections::HashMap<&'a str, V>, hits: (u64, u64) }"},
      {"automatic_enum",
       "pub enum Event<'a> { Start { at: u64 }, Text(&'a str), Bytes(&'a [u8], usize), End }"},
      {"manual",
       "#[plome(prove_covariance_manually)]\npub struct Index<'a, T: 'static> { records: Vec<&'a str>, "
       "extra: T, count: u32, names: Option<&'a str> }"},
      {"manual_enum",
       "#[plome(prove_covariance_manually)]\npub enum Node<'a, T> { Leaf(&'a str), Pair { left: Box<T>, "
       "right: Option<&'a [u8]> }, Empty }"},
      {"rejected", "struct Two<'a, 'b> { a: &'a str, b: &'b str }"},
      {"fields_10", wide_struct(10)},
      {"fields_100", wide_struct(100)},
      {"fields_1000", wide_struct(1000)},
      {"variants_10", wide_enum(10)},
      {"variants_100", wide_enum(100)},
      {"variants_1000", wide_enum(1000)},
  };
}

lexer::LexResult lex_or_die(const Sample& sample) {
  lexer::LexResult lexed = lexer::lex(sample.source);
  if (!lexed.ok()) {
    std::fprintf(stderr, "%s: %s\n", sample.name, lexed.error->to_string().c_str());
    std::exit(1);
  }
  return lexed;
}

void set_counters(benchmark::State& state, size_t tokens) {
  state.SetItemsProcessed(state.iterations());
  state.counters["input_tokens"] = static_cast<double>(tokens);
  state.counters["per_token"] = benchmark::Counter(static_cast<double>(tokens),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The core's entry on a token buffer: parse, analysis, the chosen form.
void core(benchmark::State& state, const Sample& sample) {
  lexer::LexResult lexed = lex_or_die(sample);
  for (auto _ : state) {
    Arena arena;
    Expansion expansion = plomeable_derive(arena, Cursor::over(lexed.tokens));
    benchmark::DoNotOptimize(expansion.tokens.data());
  }
  set_counters(state, lexed.tokens.size());
}

// The C entry on flat records, as the proc macro calls it.
void entry(benchmark::State& state, const Sample& sample) {
  lexer::LexResult lexed = lex_or_die(sample);
  InputRecords in = input_records(lexed.tokens);
  for (auto _ : state) {
    PlomeOutput out;
    plome_derive_expand(in.records.data(), in.records.size(), in.text.data(), in.text.size(), &out);
    benchmark::DoNotOptimize(out.tokens);
    plome_output_free(&out);
  }
  set_counters(state, in.records.size());
}

int register_all() {
  // The samples live as long as the program: the benchmarks refer to them.
  static const std::vector<Sample> all = samples();
  for (const Sample& s : all) {
    benchmark::RegisterBenchmark((std::string("core/") + s.name).c_str(), core, s);
    benchmark::RegisterBenchmark((std::string("entry/") + s.name).c_str(), entry, s);
  }
  return 0;
}

const int registered = register_all();

}  // namespace

BENCHMARK_MAIN();
