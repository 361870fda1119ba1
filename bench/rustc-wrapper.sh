#!/usr/bin/env bash
# RUSTC_WORKSPACE_WRAPPER for the workload crates: writes the compiler's arguments, one per line,
# to $PLOME_BENCH_ARGS so that the benchmark can rerun the very same compilation under its
# measuring tools, and compiles with macro expansion and name resolution only (--emit=dep-info
# stops before type checking).
set -euo pipefail
rustc=$1
shift
args=()
for arg in "$@"; do
  case $arg in
    --emit=*) args+=(--emit=dep-info) ;;
    *) args+=("$arg") ;;
  esac
done
printf '%s\n' "${args[@]}" >"$PLOME_BENCH_ARGS"
exec "$rustc" "${args[@]}"
