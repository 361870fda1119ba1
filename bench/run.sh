#!/usr/bin/env bash
# End-to-end benchmark of plome-derive in a user's build, side by side with three other derives
# that register the same `#[derive(Plomeable)]`:
#   no-op         returns nothing: what calling a derive at all costs (bench/noop-derive)
#   fixed output  returns, for each workload item, the very tokens plome-derive returns, parsed
#                 from recorded text: the call and the compiler's handling of output of our size,
#                 without any work of ours (bench/fixed-derive)
#   usual stack   parses the item into a syntax tree, builds a structure view, walks every field
#                 type and quotes an impl of the same size (bench/usual-stack)
# and, for the cold build only, the floor of any derive with a C++ core: plome-derive's build
# script compiling two translation units that include the core's standard headers and nothing
# else (bench/cxx-floor-derive).
#
#   bash bench/run.sh [--smoke | --build-instructions]
#
# Prints one table: the cold build of the derive crate as the only dependency of a fresh crate
# (`cargo build -j2`, dev profile, empty target directory), the compiler's macro-expansion pass
# (`-Ztime-passes`, line `expand_crate`) and the instructions per derive call (callgrind,
# inclusive of the compiler's handling of the call) on a mixed workload of 1000 items, the peak
# memory of the compiler expanding 5000 items, and how plome-derive's cost grows with the size of
# one item. Everything the compiler runs is pinned to two cores; the workload compilations stop
# after macro expansion and name resolution (--emit=dep-info). Work files go to target/bench
# (or $PLOME_BENCH_DIR). --smoke runs tiny workloads once each: a check that every step works,
# whose figures mean nothing. --build-instructions adds the instructions of each whole cold build
# (every process cargo starts, under callgrind): unlike times, they do not move with the load of
# a shared machine. It takes about ten minutes more on two cores; --smoke counts the no-op's only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/bench
work=${PLOME_BENCH_DIR:-$root/target/bench}

items=1000
rss_items=5000
runs=5
cold_runs=3
field_sizes="1 10 100 1000 5000"
variant_sizes="1 10 100 1000 10000 20000"
build_instruction_derives=""
if [ "${1:-}" = --smoke ]; then
  items=20 rss_items=40 runs=1 cold_runs=1 field_sizes="1 50" variant_sizes="1 100"
  build_instruction_derives="noop"
elif [ "${1:-}" = --build-instructions ] && [ $# -eq 1 ]; then
  build_instruction_derives="noop cxx usual plome"
elif [ $# -gt 0 ]; then
  sed -n '2,/^set/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
fi

# ---- Tools ----
need_packages=()
command -v valgrind >/dev/null || need_packages+=(valgrind)
[ -x /usr/bin/time ] || need_packages+=(time)
command -v taskset >/dev/null || need_packages+=(util-linux)
command -v python3 >/dev/null || need_packages+=(python3)
for crate in syn-1 quote-1 synstructure-0.12; do
  compgen -G "/usr/share/cargo/registry/$crate.*" >/dev/null ||
    need_packages+=("librust-${crate%-*}-dev")
done
if [ ${#need_packages[@]} -gt 0 ]; then
  echo "installing: ${need_packages[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need_packages[@]}" >/dev/null
fi

# The measured builds use the defaults a user gets.
unset RUSTFLAGS CARGO_ENCODED_RUSTFLAGS CARGO_BUILD_RUSTFLAGS RUSTC_WRAPPER RUSTC_WORKSPACE_WRAPPER \
  CARGO_TARGET_DIR CARGO_BUILD_TARGET_DIR CARGO_INCREMENTAL CARGO_BUILD_JOBS CXXFLAGS
rustc_bin=$(rustc --print sysroot)/bin/rustc
pin=()
pinning="not pinned"
if [ "$(nproc)" -ge 2 ]; then
  pin=(taskset -c 0,1)
  pinning="pinned to cores 0 and 1"
fi

derives="noop fixed usual plome"
declare -A derive_path=(
  [noop]=$bench/noop-derive [cxx]=$bench/cxx-floor-derive [fixed]=$work/fixed-derive
  [usual]=$bench/usual-stack [plome]=$root/plome-derive)
declare -A derive_package=(
  [noop]=bench-noop-derive [cxx]=bench-cxx-floor-derive [fixed]=bench-fixed-derive
  [usual]=bench-usual-stack [plome]=plome-derive)
declare -A derive_title=(
  [noop]="no-op" [fixed]="fixed output" [usual]="usual stack" [plome]="plome-derive")

mkdir -p "$work/.cargo"
# The usual stack's dependencies come from Debian's crate sources, for every crate built here.
cp "$bench/usual-stack/.cargo/config.toml" "$work/.cargo/config.toml"

# ---- Helpers ----
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# new_crate DIR DERIVE [plome]: a crate whose `plome_derive` is the given derive (and the runtime
# without its own derive).
new_crate() {
  local dir=$1 derive=$2
  mkdir -p "$dir/src"
  {
    printf '[package]\nname = "bench-%s"\nversion = "0.0.0"\nedition = "2021"\npublish = false\n\n' \
      "$(basename "$dir")"
    printf '[dependencies]\nplome_derive = { package = "%s", path = "%s" }\n' \
      "${derive_package[$derive]}" "${derive_path[$derive]}"
    [ "${3:-}" = plome ] && printf 'plome = { path = "%s", default-features = false, features = ["std"] }\n' "$root/plome"
    printf '\n[workspace]\n'
  } >"$dir/Cargo.toml"
  [ -f "$dir/src/lib.rs" ] || : >"$dir/src/lib.rs"
  (cd "$dir" && cargo generate-lockfile --quiet)
}

# cold_build DERIVE: wall and CPU seconds of building the derive for a fresh crate.
cold_build() {
  local dir=$work/cold-$1
  rm -rf "$dir/target"
  (cd "$dir" && "${pin[@]}" /usr/bin/time -f '%e %U %S' -o "$dir/time.txt" cargo build -j2 --quiet)
  awk '{printf "%s %.2f\n", $1, $2 + $3}' "$dir/time.txt"
}

# build_instructions DERIVE: millions of instructions of a cold build of the derive for a fresh
# crate, summed over every process the build starts.
build_instructions() {
  local dir=$work/cold-$1 out=$work/cold-$1/callgrind
  rm -rf "$dir/target" "$out"
  mkdir -p "$out"
  (cd "$dir" && valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$out/%p.out" \
    cargo build -j2 --quiet >"$out/log" 2>&1)
  cat "$out"/*.out | awk '/^summary:/ {n += $2} END {printf "%d\n", n / 1e6}'
}

# prepare_workload NAME DERIVE SOURCE: a workload crate built once through bench/rustc-wrapper.sh,
# which records the compiler's arguments in NAME/args.
prepare_workload() {
  local dir=$work/$1
  new_crate "$dir" "$2" plome
  cp "$3" "$dir/src/lib.rs"
  touch "$dir/src/lib.rs"
  (cd "$dir" && PLOME_BENCH_ARGS=$dir/args RUSTC_WORKSPACE_WRAPPER=$bench/rustc-wrapper.sh \
    cargo check --quiet)
}

# load_args NAME: the recorded arguments into `args`, without incremental compilation and with
# plain diagnostics.
load_args() {
  local raw i
  mapfile -t raw <"$work/$1/args"
  args=()
  for ((i = 0; i < ${#raw[@]}; i++)); do
    case ${raw[i]} in
      -C)
        case ${raw[i + 1]} in incremental=*) ;; *) args+=(-C "${raw[i + 1]}") ;; esac
        i=$((i + 1))
        ;;
      --error-format=* | --json=*) ;;
      *) args+=("${raw[i]}") ;;
    esac
  done
}

# expand_seconds NAME: the compiler's expansion pass, median of $runs runs.
expand_seconds() {
  load_args "$1"
  for _ in $(seq "$runs"); do
    (cd "$work/$1" && RUSTC_BOOTSTRAP=1 "${pin[@]}" "$rustc_bin" "${args[@]}" -Ztime-passes 2>&1) |
      awk '$NF == "expand_crate" {sub(";", "", $2); print $2}'
  done | median
}

# instructions NAME: instructions inside the compiler's derive expansion (every derive call with
# the compiler's handling of its input and output), summed over the whole crate.
instructions() {
  load_args "$1"
  local out=$work/$1/callgrind.out
  (cd "$work/$1" && RUSTC_BOOTSTRAP=1 valgrind --tool=callgrind --callgrind-out-file="$out" --demangle=no \
    --toggle-collect='*DeriveProcMacro*MultiItemModifier6expand' \
    "$rustc_bin" "${args[@]}" 2>"$work/$1/callgrind.log")
  awk '$1 == "totals:" {print $2}' "$out"
}

# peak_mib NAME: the compiler's peak resident memory.
peak_mib() {
  load_args "$1"
  (cd "$work/$1" && "${pin[@]}" /usr/bin/time -f '%M' -o rss.txt "$rustc_bin" "${args[@]}" 2>/dev/null)
  awk '{printf "%.0f\n", $1 / 1024}' "$work/$1/rss.txt"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.2fx", a / b}'; }
# verdict VALUE BASE LIMIT: "ok" when VALUE <= LIMIT * BASE.
verdict() { awk -v a="$1" -v b="$2" -v l="$3" 'BEGIN {if (a == "-" || b == "-") print "-"; else print (a <= l * b) ? "ok" : "MISSED"}'; }

# ---- Workloads and the fixed-output derive ----
echo "== workloads: $items and $rss_items mixed items"
python3 "$bench/workload.py" mixed "$items" >"$work/mixed-small.rs"
python3 "$bench/workload.py" mixed "$rss_items" >"$work/mixed-large.rs"
# The fixed-output derive answers from plome-derive's expansion of the larger workload, whose
# first items are the smaller one.
prepare_workload expand-plome-large plome "$work/mixed-large.rs"
load_args expand-plome-large
(cd "$work/expand-plome-large" &&
  RUSTC_BOOTSTRAP=1 "$rustc_bin" "${args[@]/--emit=dep-info/-Zunpretty=expanded}") \
  >"$work/expanded-large.rs"
rm -rf "$work/fixed-derive"
mkdir -p "$work/fixed-derive"
cp -r "$bench/fixed-derive/Cargo.toml" "$bench/fixed-derive/src" "$work/fixed-derive/"
python3 "$bench/fixed_outputs.py" "$work/expanded-large.rs" "$rss_items" \
  >"$work/fixed-derive/src/outputs.rs"
for derive in $derives; do
  prepare_workload "expand-$derive-small" "$derive" "$work/mixed-small.rs"
  [ "$derive" = plome ] || prepare_workload "expand-$derive-large" "$derive" "$work/mixed-large.rs"
done

# ---- Cold builds ----
echo "== cold builds of the derive crates ($cold_runs runs each)"
declare -A cold_wall cold_cpu
cold_derives="noop cxx usual plome"
for derive in $cold_derives; do
  new_crate "$work/cold-$derive" "$derive"
  : >"$work/cold-$derive/runs.txt"
done
for _ in $(seq "$cold_runs"); do
  for derive in $cold_derives; do
    cold_build "$derive" >>"$work/cold-$derive/runs.txt"
  done
done
for derive in $cold_derives; do
  cold_wall[$derive]=$(awk '{print $1}' "$work/cold-$derive/runs.txt" | median)
  cold_cpu[$derive]=$(awk '{print $2}' "$work/cold-$derive/runs.txt" | median)
done
# After the timed builds, so as not to disturb them; the counts do not depend on the cores, so
# the builds run side by side.
declare -A cold_instr=([noop]=- [cxx]=- [usual]=- [plome]=-)
if [ -n "$build_instruction_derives" ]; then
  echo "== instructions of whole cold builds: $build_instruction_derives"
  for derive in $build_instruction_derives; do
    build_instructions "$derive" >"$work/cold-$derive/instructions.txt" &
  done
  wait
  for derive in $build_instruction_derives; do
    cold_instr[$derive]=$(cat "$work/cold-$derive/instructions.txt")
    [ -n "${cold_instr[$derive]}" ] || { echo "the counted cold build of $derive failed" >&2; exit 1; }
  done
fi

# ---- Expansion ----
echo "== expansion: time, instructions and memory"
declare -A expand_s instr_per_call peak
for derive in $derives; do
  expand_s[$derive]=$(expand_seconds "expand-$derive-small")
  instr_per_call[$derive]=$(($(instructions "expand-$derive-small") / items))
  peak[$derive]=$(peak_mib "expand-$derive-large")
done

# Where plome-derive's instructions go, per call: the bridge's three steps and the rest (the
# compiler's side of the call, its parsing of the output).
breakdown() {
  callgrind_annotate --inclusive=yes "$work/expand-plome-small/callgrind.out" 2>/dev/null |
    awk -v n="$items" -v pat="$1" '!found && $0 ~ pat {gsub(",", "", $1); print int($1 / n); found = 1}'
}
step_in=$(breakdown '12plome_derive5input9FlatInput3new')
step_core=$(breakdown 'plome_derive_expand')
step_out=$(breakdown '12plome_derive6output7rebuild')
# What the compiler itself spends on the trees that cross the bridge, in the two calls that hand
# them over: the input's levels as trees, the output's levels from trees.
bridge_in=$(breakdown '12token_stream.*12IntoIterator9into_iter')
bridge_out=$(breakdown 'Methods15ts_concat_trees')

# zero_rust_floor: what a call would cost if the Rust layer itself cost nothing, and its ratio to
# the fixed-output derive.
zero_rust_floor() {
  awk -v t="${instr_per_call[plome]}" -v i="${step_in:-x}" -v c="${step_core:-x}" -v o="${step_out:-x}" \
    -v bi="${bridge_in:-x}" -v bo="${bridge_out:-x}" -v f="${instr_per_call[fixed]}" 'BEGIN {
      if (i == "x" || c == "x" || o == "x" || bi == "x" || bo == "x") { print "?"; exit }
      n = (t - i - c - o) + bi + bo + c
      printf "%d (%.2fx the fixed-output derive)\n", n, n / f
    }'
}

# ---- Scaling ----
echo "== scaling: one item of growing size"
scaling_rows=()
for shape in fields variants; do
  sizes=$field_sizes
  [ $shape = variants ] && sizes=$variant_sizes
  first=""
  for n in $sizes; do
    python3 "$bench/workload.py" $shape "$n" >"$work/$shape-$n.rs"
    prepare_workload "scale-plome-$shape-$n" plome "$work/$shape-$n.rs"
    prepare_workload "scale-noop-$shape-$n" noop "$work/$shape-$n.rs"
    ours=$(instructions "scale-plome-$shape-$n")
    floor=$(instructions "scale-noop-$shape-$n")
    # The first call of a crate also pays for loading the derive's code (dynamic symbol
    # lookups): the growth from the smallest item is what the size costs.
    if [ -z "$first" ]; then
      first_n=$n first=$ours step="-"
    else
      step=$(((ours - first) / (n - first_n)))
    fi
    scaling_rows+=("$(printf '| %s | %s | %s | %s | %s |' "$n $shape" "$ours" "$floor" "$step" \
      "$(expand_seconds "scale-plome-$shape-$n")")")
  done
done

# ---- Table ----
cat <<EOF

plome-derive benchmark: $(rustc --version), $(c++ --version | head -1), $pinning
workloads: $items mixed items for time and instructions, $rss_items for memory; medians of $runs runs ($cold_runs for cold builds)

| figure | no-op | C++ floor | fixed output | usual stack | plome-derive | plome / no-op | plome / floor | plome / usual | targets |
|---|---|---|---|---|---|---|---|---|---|
EOF
# row TITLE NOOP CXX_FLOOR FIXED USUAL PLOME TARGETS; "plome / floor" is against the C++ floor
# for builds and against the fixed-output derive for expansion.
row() {
  local floor=$3
  [ "$floor" = "-" ] && floor=$4
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4" "$5" "$6" \
    "$(ratio "$6" "$2")" "$(ratio "$6" "$floor")" "$(ratio "$6" "$5")" "$7"
}
# Where a target is against the usual stack, the floor's own ratio to it says whether the target
# is reachable at all: the C++ floor for builds, the fixed-output derive for expansion.
row "cold build, wall (s)" "${cold_wall[noop]}" "${cold_wall[cxx]}" - "${cold_wall[usual]}" \
  "${cold_wall[plome]}" "≤ 0.3x usual: $(verdict "${cold_wall[plome]}" "${cold_wall[usual]}" 0.3) (C++ floor alone $(ratio "${cold_wall[cxx]}" "${cold_wall[usual]}"))"
row "cold build, CPU (s)" "${cold_cpu[noop]}" "${cold_cpu[cxx]}" - "${cold_cpu[usual]}" \
  "${cold_cpu[plome]}" "≤ 0.4x usual: $(verdict "${cold_cpu[plome]}" "${cold_cpu[usual]}" 0.4) (C++ floor alone $(ratio "${cold_cpu[cxx]}" "${cold_cpu[usual]}"))"
row "cold build, instructions (M)" "${cold_instr[noop]}" "${cold_instr[cxx]}" - "${cold_instr[usual]}" \
  "${cold_instr[plome]}" "(CPU ≤ 0.4x usual: $(verdict "${cold_instr[plome]}" "${cold_instr[usual]}" 0.4)) (C++ floor alone $(ratio "${cold_instr[cxx]}" "${cold_instr[usual]}"))"
row "expand_crate, $items items (s)" "${expand_s[noop]}" - "${expand_s[fixed]}" "${expand_s[usual]}" \
  "${expand_s[plome]}" "≤ 1.5x fixed: $(verdict "${expand_s[plome]}" "${expand_s[fixed]}" 1.5); ≤ 0.2x usual: $(verdict "${expand_s[plome]}" "${expand_s[usual]}" 0.2) (fixed alone $(ratio "${expand_s[fixed]}" "${expand_s[usual]}"))"
row "instructions per derive call" "${instr_per_call[noop]}" - "${instr_per_call[fixed]}" \
  "${instr_per_call[usual]}" "${instr_per_call[plome]}" \
  "≤ 1.5x fixed: $(verdict "${instr_per_call[plome]}" "${instr_per_call[fixed]}" 1.5); ≤ 0.2x usual: $(verdict "${instr_per_call[plome]}" "${instr_per_call[usual]}" 0.2) (fixed alone $(ratio "${instr_per_call[fixed]}" "${instr_per_call[usual]}"))"
row "peak memory, $rss_items items (MiB)" "${peak[noop]}" - "${peak[fixed]}" "${peak[usual]}" \
  "${peak[plome]}" "≤ 1.1x fixed: $(verdict "${peak[plome]}" "${peak[fixed]}" 1.1)"
cat <<EOF

plome-derive's instructions per call: token conversion in ${step_in:-?}, core ${step_core:-?}, token building out ${step_out:-?} (of ${instr_per_call[plome]}; the rest is the compiler's side of the call and its parsing of the output)
of which inside the compiler's bridge calls: taking the input trees ${bridge_in:-?}, taking the output trees ${bridge_out:-?}
with a Rust layer that did nothing (the compiler's parts and the core): $(zero_rust_floor)

Scaling: one struct with N fields, one enum with N variants (instructions for the single derive call)
| item | plome-derive | no-op | plome-derive per field or variant beyond the first | expand_crate (s) |
|---|---|---|---|---|
EOF
printf '%s\n' "${scaling_rows[@]}"
