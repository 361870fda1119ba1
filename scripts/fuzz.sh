#!/usr/bin/env bash
# Builds the fuzz targets (lexer, parser, whole derive) with clang++, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, seeds them from the compiler fixtures, the regression inputs
# and the crate sources that Debian's packages install under /usr/share/cargo/registry (the
# corpus sample of scripts/corpus-sample.txt and every 20th other file; missing packages are
# installed), and runs each target for SECONDS (default 60), all at once.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      TARGET: lexer parser derive
#
# The corpus each run grows is kept in build/fuzz/corpus/TARGET for the next run. A crash, hang,
# leak or sanitizer report leaves its input in build/fuzz/findings/TARGET and makes the script
# exit 1; copy it to cpp/fuzz/regressions/TARGET/ once it is fixed, where ctest replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(lexer parser derive)

if ! command -v clang++ >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang cmake ninja-build
fi
bash scripts/setup.sh

build=${PLOME_FUZZ_BUILD:-build/fuzz}
cmake -S cpp/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

# Seeds: the source files for the lexer; for the other two, one seed per item found in them.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/lexer" "$seeds/parser" "$seeds/derive"
sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
find tests/ui/fixtures cpp/fuzz/regressions -name '*.rs' >"$sources"
bash scripts/corpus-sample.sh >>"$sources" || true
if [ -d /usr/share/cargo/registry ]; then
  # Every 20th registry file keeps the seed set small enough to load quickly.
  find /usr/share/cargo/registry -name '*.rs' -size -64k | sort | awk 'NR % 20 == 0' >>"$sources"
fi
n=0
while read -r f; do
  n=$((n + 1))
  cp "$f" "$seeds/lexer/$n.rs"
done <"$sources"
xargs -a "$sources" -d '\n' "$build/make_seeds" "$seeds/derive" "$seeds/parser" >/dev/null
for t in parser derive; do cp -r cpp/fuzz/regressions/$t/. "$seeds/$t/"; done

pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  dict=()
  [ "$t" = parser ] || dict=(-dict=cpp/fuzz/rust.dict)
  echo "== fuzz_$t for ${seconds}s (log: $build/$t.log)"
  (
    start=$(date +%s)
    status=0
    "$build/fuzz_$t" "$corpus" "$seeds/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" || status=$?
    echo "elapsed: $(($(date +%s) - start))"
    exit $status
  ) >"$build/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result="no findings"; else result="FINDINGS in $build/findings/$t"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$t.log" | awk '{print $2}' | tail -1)
  elapsed=$(grep -o '^elapsed: [0-9]*' "$build/$t.log" | awk '{print $2}' | tail -1)
  echo "fuzz_$t: ${runs:-?} executions in ${elapsed:-?}s, $result"
done
exit $status
