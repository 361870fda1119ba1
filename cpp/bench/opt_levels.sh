#!/usr/bin/env bash
# What each way of compiling the core costs a user, in instructions (valgrind), for one C++
# compiler: the compile of the core's unity units (for one job and for two) and the core's
# instructions per derive call on the benchmark's mixed workload, from which the total of a crate (compiled with two jobs)
# of 100 and of 5,000 derived items follows. Everything else a user's build and its derive calls
# cost (the build script, the Rust crates, the compiler's side of each call) is the same for
# every candidate, so it is left out.
#
#   bash cpp/bench/opt_levels.sh [CXX [CANDIDATE...]]
#
# CXX defaults to g++. A candidate is a level (`-O0`, `-Og`, `-O1`, `-O2`) for the whole core, or
# `hot-cold`: the code every call runs through most (token cursor, item and type grammar,
# analysis, the bridge) at -O1 and the rest (the expression skimmer, errors,
# the forms and their templates, lifetimes, fold, attributes) at -O0, as a unit of its own. Work
# files go to build/opt-levels/CXX (or $PLOME_OPT_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cxx=${1:-g++}
shift || true
candidates=${*:--O0 -Og -O1 -O2 hot-cold}
work=${PLOME_OPT_DIR:-$root/build/opt-levels}/$(basename "$cxx")
core=$root/plome-derive/core
mkdir -p "$work"
flags=(-std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables)
cold_files=" parse_expr.cc compile_errors.cc \
form_automatic.cc form_lifetime_free.cc form_manual.cc skeleton.cc lifetimes.cc fold.cc parse_attr.cc "
sources=("$core"/*/*.cc)
includes=(-I"$core"/{base,syntax,parse,analysis,output,boundary})

# unit FILE SOURCE...: a unity unit including the given core sources.
unit() {
  local file=$1
  shift
  printf '#include "%s"\n' "$@" >"$file"
}

# split COUNT: the core's sources dealt largest first to the smallest unit, as the build script
# deals them, one line of paths per unit.
split() {
  stat -c '%s %n' "${sources[@]}" | sort -k1,1nr -k2 | awk -v n="$1" '
    { best = 0; for (u = 1; u < n; u++) if (size[u] < size[best]) best = u
      size[best] += $1; files[best] = files[best] " " $2 }
    END { for (u = 0; u < n; u++) print files[u] }'
}

# compile_count UNIT LEVEL: instructions of compiling one unit (every process of the driver).
compile_count() {
  local out
  out=$work/cg.$(basename "$1").$2
  rm -f "$out".*
  valgrind --tool=cachegrind --cache-sim=no --branch-sim=no --trace-children=yes \
    --cachegrind-out-file="$out.%p" "$cxx" "$2" "${flags[@]}" "${includes[@]}" -c "$1" -o "${1%.cc}.o" 2>/dev/null
  cat "$out".* | awk '/^summary:/ {n += $2} END {printf "%.0f\n", n}'
}

# The workloads and the driver's other parts, compiled once.
python3 "$root/bench/workload.py" mixed 100 >"$work/items-100.rs"
python3 "$root/bench/workload.py" mixed 5000 >"$work/items-5000.rs"
driver_objects=()
for source in "$root"/cpp/lexer/*.cc "$root"/cpp/support/*.cc "$root"/cpp/tools/file_io.cc \
  "$root"/cpp/tools/item_finder.cc "$root"/cpp/bench/core_calls.cc; do
  object=$work/driver.$(basename "${source%.cc}").o
  [ "$object" -nt "$source" ] ||
    "$cxx" -O1 -std=c++17 -fno-rtti "${includes[@]}" -I"$root/cpp/support" -I"$root/cpp/lexer" -I"$root/cpp/tools" \
      -c "$source" -o "$object" &
  driver_objects+=("$object")
done
wait

# per_call ITEMS: the core's instructions per call on the workload of ITEMS items.
per_call() {
  local out=$work/callgrind.$1
  calls=$(valgrind --tool=callgrind --toggle-collect=plome_derive_expand --callgrind-out-file="$out" \
    "$work/core_calls" "$work/items-$1.rs" 2>/dev/null)
  awk -v calls="$calls" '$1 == "totals:" {printf "%d\n", $2 / calls}' "$out"
}

printf '| %s candidate | compile, 1 job | compile, 2 jobs | per call | 100 items | 5,000 items |\n' \
  "$("$cxx" --version | head -1)"
echo '|---|---|---|---|---|---|'
for candidate in $candidates; do
  dir=$work/$candidate
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$candidate" = hot-cold ]; then
    hot=() cold=()
    for source in "${sources[@]}"; do
      case $cold_files in *" $(basename "$source") "*) cold+=("$source") ;; *) hot+=("$source") ;; esac
    done
    unit "$dir/hot.cc" "${hot[@]}"
    unit "$dir/cold.cc" "${cold[@]}"
    compile_count "$dir/hot.cc" -O1 >"$dir/hot.count" &
    compile_count "$dir/cold.cc" -O0 >"$dir/cold.count" &
    wait
    one=$(($(cat "$dir/hot.count") + $(cat "$dir/cold.count")))
    two=$one
    objects=("$dir/hot.o" "$dir/cold.o")
  else
    unit "$dir/one.cc" "${sources[@]}"
    i=0
    while read -r -a files; do
      unit "$dir/two_$i.cc" "${files[@]}"
      i=$((i + 1))
    done < <(split 2)
    compile_count "$dir/one.cc" "$candidate" >"$dir/one.count" &
    compile_count "$dir/two_0.cc" "$candidate" >"$dir/two_0.count" &
    compile_count "$dir/two_1.cc" "$candidate" >"$dir/two_1.count" &
    wait
    one=$(cat "$dir/one.count")
    two=$(($(cat "$dir/two_0.count") + $(cat "$dir/two_1.count")))
    objects=("$dir/one.o")
  fi
  "$cxx" -o "$work/core_calls" "${driver_objects[@]}" "${objects[@]}"
  small=$(per_call 100)
  large=$(per_call 5000)
  awk -v c="$candidate" -v one="$one" -v two="$two" -v small="$small" -v large="$large" 'BEGIN {
    printf "| %s | %.2f B | %.2f B | %d k | %.2f B | %.2f B |\n", c, one / 1e9, two / 1e9, small / 1e3,
      (two + 100 * small) / 1e9, (two + 5000 * large) / 1e9 }'
done
