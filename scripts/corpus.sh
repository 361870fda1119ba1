#!/usr/bin/env bash
# The real-world corpus test: every struct, enum and union in the crate sources that Debian's
# librust-*-dev packages unpack must parse and expand; unions must get exactly the union panic;
# nothing else may panic; and every expansion must be Rust that rustfmt accepts.
#
#   bash scripts/corpus.sh [DIR]        DIR: default /usr/share/cargo/registry
#
# Items inside macro_rules! bodies are skipped. Items inside the bodies of other macro calls are
# tried too and reported on their own line: what a macro call holds is often, but not always,
# Rust (`bitflags! { struct F: u32 { ... } }` is not), so they do not fail the run. Prints the
# items tried and passed and every failure with its file:line:col; the full per-item list is
# written to build/corpus/items.txt. Exits 1 on any failure. When DIR is the default and
# missing, the packages listed in scripts/corpus-packages.txt are installed first.
set -euo pipefail
cd "$(dirname "$0")/.."
registry=${1:-/usr/share/cargo/registry}
jobs=$(nproc 2>/dev/null || echo 2)

if [ "$registry" = /usr/share/cargo/registry ] && [ -z "$(ls -A "$registry" 2>/dev/null)" ]; then
  echo "installing the corpus crates (scripts/corpus-packages.txt)"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  grep -v '^#' scripts/corpus-packages.txt | xargs $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    >/dev/null
fi
[ -d "$registry" ] || { echo "$registry: no such directory" >&2; exit 1; }
bash scripts/setup.sh

build=build/corpus
cmake -S cpp -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target plome-expand >/dev/null
expand="$build/tools/plome-expand"
items="$build/items.txt"
faults="$build/faults.txt"
: >"$faults"

# One line per item, each chunk of files into a file of its own so that parallel runs do not
# interleave; a plome-expand that dies (status above 1) is a failure of its own.
chunks="$build/chunks"
rm -rf "$chunks"
mkdir -p "$chunks"
export expand faults chunks
run_chunk() {
  status=0
  "$expand" --all --macro-calls --check "$@" >"$(mktemp -p "$chunks")" || status=$?
  if [ "$status" -gt 1 ]; then printf 'plome-expand exited with status %s on: %s\n' "$status" "$*" >>"$faults"; fi
}
export -f run_chunk
find "$registry" -name '*.rs' -print0 | sort -z | xargs -0 -r -n 50 -P "$jobs" bash -c 'run_chunk "$@"' _
find "$chunks" -type f -exec cat {} + | sort >"$items"

# Every file's expansions must be accepted by rustfmt.
rustfmt_check() {
  for f in "$@"; do
    if ! "$expand" --all "$f" 2>/dev/null | rustfmt --edition 2021 --emit stdout >/dev/null 2>&1; then
      printf '%s: rustfmt rejects the expansion\n' "$f" >>"$faults"
    fi
  done
}
export -f rustfmt_check
if command -v rustfmt >/dev/null 2>&1; then
  grep -E ': (ok|rejected) ' "$items" | cut -d: -f1 | sort -u | tr '\n' '\0' |
    xargs -0 -r -n 50 -P "$jobs" bash -c 'rustfmt_check "$@"' _
else
  echo "rustfmt not found: the expansions were not given to rustfmt" >&2
fi

awk -v faults="$faults" '
  $2 == "lex-error" { lex++; fail[++n] = $0; next }
  {
    place = $3
    tried[place]++
    if ($2 == "ok" || $2 == "rejected" || $2 == "union") passed[place]++
    else if (place == "code" || $2 == "layout") fail[++n] = $0
    else unparsed++
    outcome[place " " $2]++
  }
  END {
    while ((getline line < faults) > 0) fail[++n] = line
    printf "items tried: %d, passed: %d (expanded %d, rejected for several lifetimes %d, unions refused %d)\n",
      tried["code"], passed["code"], outcome["code ok"], outcome["code rejected"], outcome["code union"]
    printf "items in macro calls tried: %d, passed: %d, not Rust items to the parser: %d\n",
      tried["macro-call"], passed["macro-call"], unparsed
    printf "failures: %d\n", n
    for (i = 1; i <= n; i++) print "  " fail[i]
    if (tried["code"] == 0) print "no items found"
    exit n > 0 || tried["code"] == 0
  }' "$items"
