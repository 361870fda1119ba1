#!/usr/bin/env bash
# When memory runs out, the arena jumps back to the C entry (ffi.cc) past every frame of the core
# without running destructors. So no class of the core may have a destructor that does something,
# apart from the arena's, which the entry runs itself after the jump. A destructor declared
# `~X() = default;` (not virtual) does nothing when its members' and bases' do nothing.
# Usage: check_destructors.sh CORE_DIR
set -euo pipefail
core=$1

found=$(grep -nE '~[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\(' "$core"/*/*.h "$core"/*/*.cc |
  grep -vE '(Arena::|arena->|:[[:space:]]*)~Arena\(|:[[:space:]]*~[A-Za-z_][A-Za-z0-9_]*\(\) = default;$' || true)
if [ -n "$found" ]; then
  echo "destructors that the out-of-memory jump would skip:"
  echo "$found"
  exit 1
fi
