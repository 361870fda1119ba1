#!/usr/bin/env bash
# Sets up the machine and runs the example crate: borrowed records parsed zero-copy out of a
# String buffer, with Plomeable derived on them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cargo run --release -p plome-example-records
