#!/usr/bin/env bash
# Sets up the machine and runs every test: the Rust crates (clippy, unit tests, the
# compiler-checked fixtures) and the C++ core's unit tests, plain and under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)

echo "== cargo build (release, warnings are errors)"
RUSTFLAGS="-D warnings" cargo build --release -p plome-derive
echo "== no C++ runtime in the derive"
RUSTFLAGS="-D warnings" bash scripts/check-no-cxx-runtime.sh
echo "== cargo fmt --check"
cargo fmt --all --check
echo "== cargo clippy"
cargo clippy --workspace --all-targets -- -D warnings
echo "== cargo test"
cargo test --workspace
echo "== the derive built with clang++ (libstdc++ and libc++) and ccache g++, a few fixtures each"
bash scripts/platforms.sh

echo "== C++ core tests"
cmake -S cpp -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== the core compiled for macOS, FreeBSD, Windows MSVC and MinGW"
bash scripts/cross.sh

echo "== C++ core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S cpp -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLOME_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== end-to-end benchmark, smoke run (tiny workloads: checks that every step works)"
bash bench/run.sh --smoke

echo "== all tests passed"
