#!/usr/bin/env bash
# Sets up the machine and runs every test: the Rust crates (clippy, unit tests, the
# compiler-checked fixtures; the runtime's tests also under valgrind and AddressSanitizer) and the
# C++ core's unit tests, plain and under AddressSanitizer and UndefinedBehaviorSanitizer.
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
cargo clippy --workspace --all-targets --all-features -- -D warnings
# The build script's Visual Studio search, which only Windows and the build script's tests compile.
clippy-driver --edition=2021 --crate-name build_script_build --cfg test -D warnings \
  plome-derive/build.rs -o target/build-script-with-msvc-search
echo "== cargo test"
cargo test --workspace --all-features
# The runtime without its default features: `no_std`, without the derive and serde. In a target
# directory of its own, so that a later run's fixtures still find the runtime with every feature.
CARGO_TARGET_DIR=target/no-default-features cargo build -q -p plome --no-default-features
echo "== the derive built with g++, clang++ with libc++ and ccache g++, a few fixtures each"
bash scripts/platforms.sh

echo "== plome's tests under valgrind and AddressSanitizer (a value that outlives its cart)"
host=$(rustc -vV | sed -n 's/^host: //p')
runner_var="CARGO_TARGET_$(echo "$host" | tr 'a-z-' 'A-Z_')_RUNNER"
env "$runner_var=valgrind -q --error-exitcode=1 --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite" \
  cargo test -q -p plome --all-features --target "$host" --tests
# Stable rustc takes the sanitizer flag with RUSTC_BOOTSTRAP; host crates (the derive) stay plain.
RUSTC_BOOTSTRAP=1 RUSTFLAGS="-Zsanitizer=address" CARGO_TARGET_DIR=target/asan \
  cargo test -q -p plome --all-features --target "$host" --tests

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
