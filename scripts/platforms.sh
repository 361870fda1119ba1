#!/usr/bin/env bash
# Builds the derive with each C++ toolchain this machine has and runs a few compiler fixtures
# against each build: clang++ with libstdc++'s headers, clang++ with libc++'s, and g++ through
# ccache. Every build, and the g++ one the main test run made in target/, must leave the proc
# macro without a C++ runtime among its needed libraries: it is loaded into the compiler's
# process, next to the C++ runtime the compiler carries itself.
#
# Each toolchain builds in a target directory of its own under target/platforms/.
set -euo pipefail
cd "$(dirname "$0")/.."

fixtures=(automatic_form manual_form lifetime_free_form automatic_not_covariant)
status=0

# Fails when the proc macro built in the given target directory needs a C++ runtime library.
check_needed() {
  local name=$1 dir=$2 derive
  derive=$(ls -t "$dir"/debug/deps/libplome_derive-*.so | head -1)
  if readelf -d "$derive" | grep -E 'NEEDED.*\[(libstdc\+\+|libc\+\+|libc\+\+abi|libsupc\+\+)[.-]'; then
    echo "platforms.sh: the proc macro built with $name needs a C++ runtime: $derive" >&2
    status=1
  fi
}

check_needed "g++ (the main build)" target

variants=("clang++ with libstdc++|clang++|" "clang++ with libc++|clang++|-stdlib=libc++")
if command -v ccache >/dev/null; then
  variants+=("ccache g++|ccache g++|")
else
  echo "platforms.sh: ccache is not installed, its build is left out"
fi

for variant in "${variants[@]}"; do
  IFS='|' read -r name cxx cxxflags <<<"$variant"
  dir="target/platforms/${name//[^a-z+]/-}"
  log="$dir.log"
  mkdir -p "$dir"
  echo "-- $name"
  if ! CARGO_TARGET_DIR="$dir" CCACHE_DIR="$dir/ccache" CXX="$cxx" CXXFLAGS="$cxxflags" \
    cargo test -q -p plome-ui-tests --test ui -- "${fixtures[@]}" >"$log" 2>&1; then
    cat "$log"
    echo "platforms.sh: the build or the fixtures failed with $name" >&2
    status=1
    continue
  fi
  check_needed "$name" "$dir"
done
exit $status
