#!/usr/bin/env bash
# Checks that the derive needs no C++ runtime library. It builds plome-derive (release; extra
# arguments go to cargo build, the environment chooses the compiler) and then checks
#   - the core's objects, as build.rs compiled them: every symbol they leave undefined that the
#     objects do not define themselves is a C library function (malloc, memcpy, longjmp, ...):
#     no C++ name at all (operator new and delete, std::__throw_*, typeinfo), no __cxa_*, no
#     __gxx_personality_v0;
#   - the proc-macro library: none of libstdc++, libc++, libc++abi, libsupc++ among the
#     libraries it needs.
#
#   bash scripts/check-no-cxx-runtime.sh [CARGO BUILD ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

artifacts=$(cargo build --release -p plome-derive --message-format=json "$@" | python3 -c '
import json, sys
for line in sys.stdin:
    message = json.loads(line)
    reason = message.get("reason")
    if reason == "build-script-executed" and "plome-derive" in message["package_id"]:
        print("objects", message["out_dir"])
    elif reason == "compiler-artifact" and message["target"]["name"] == "plome_derive":
        for name in message["filenames"]:
            print("library", name)
')
out_dir=$(awk '$1 == "objects" {print $2}' <<<"$artifacts")
library=$(awk '$1 == "library" {print $2}' <<<"$artifacts")
[ -n "$out_dir" ] && [ -n "$library" ] || { echo "cargo named no build output of plome-derive" >&2; exit 1; }
objects=("$out_dir"/*.o)
[ -e "${objects[0]}" ] || { echo "no objects of the core in $out_dir" >&2; exit 1; }

failed=0
unresolved=$(comm -23 <(nm -u "${objects[@]}" | awk 'NF == 2 {print $2}' | sort -u) \
                      <(nm --defined-only "${objects[@]}" | awk 'NF == 3 {print $3}' | sort -u))
runtime=$(grep -E '^(_Z|__cxa_|__gxx_personality)' <<<"$unresolved" || true)
if [ -n "$runtime" ]; then
  echo "the core's objects need the C++ runtime for:" >&2
  sed 's/^/  /' <<<"$runtime" >&2
  failed=1
fi

needed=$(readelf -d "$library" | awk '/\(NEEDED\)/ {gsub(/[][]/, "", $NF); print $NF}')
cxx_libraries=$(grep -E '^lib(stdc\+\+|c\+\+|c\+\+abi|supc\+\+)\.' <<<"$needed" || true)
if [ -n "$cxx_libraries" ]; then
  echo "$library needs a C++ runtime library:" >&2
  sed 's/^/  /' <<<"$cxx_libraries" >&2
  failed=1
fi

[ "$failed" -eq 0 ] || exit 1
echo "no C++ runtime: $(wc -l <<<"$unresolved") C library symbols in the core, libraries needed: $(echo $needed)"
