#!/usr/bin/env bash
# The core's folders are its layers, in pipeline order (the arguments after CORE_DIR): each file
# may use only its own layer and the layers before it. The CMake build compiles each layer with
# just those folders on its include path; this check covers what that cannot:
# - every file is in a layer folder, and includes name a header alone (no path, no `..`);
# - the headers every file reads, headers too (a header no source of its layer includes would
#   escape the build), on what the compiler itself reads (-MM);
# - the names of the types a later layer's headers define, outside comments, so that a
#   forward declaration (`class TokenBuilder;`) or a use through one counts too;
# - the analysis decides and the output forms only write tokens: no form includes the parser or
#   what decides, and the token builder, the runtime every output is written with, reads base
#   and syntax only.
# Usage: check_layers.sh CXX CORE_DIR LAYER...
set -euo pipefail
cxx=$1
core=$2
shift 2
layers=("$@")

failed=0
fail() {
  echo "$1"
  failed=1
}

declare -A layer_of
includes=()
for index in "${!layers[@]}"; do
  includes+=(-I "$core/${layers[$index]}")
  for path in "$core/${layers[$index]}"/*; do layer_of[$(basename "$path")]=$index; done
done
for path in "$core"/*; do
  [ -d "$path" ] && [ -n "$(printf '%s\n' "${layers[@]}" | grep -x "$(basename "$path")")" ] ||
    fail "$(basename "$path") is in no layer: put it in the folder of its layer"
done

declare -A ceiling=([token_builder.h]=1 [token_builder.cc]=1)

# The names of the core's headers that `file` reads, directly or not.
headers_of() {
  "$cxx" -std=c++17 -MM -x c++ "${includes[@]}" "$1" 2>/dev/null | tr ' \\' '\n\n' | sed -n 's|.*/||p' |
    grep -vx "$(basename "$1")" || true
}

# The file without its comments (`//` to the end of the line; the core writes no block comments).
code_of() { sed 's|//.*||' "$1"; }

# The types each layer's headers define at namespace scope: `struct Name {`, `class Name : Base {`,
# `enum class Name : uint8_t {` (a line without `;`, so not a forward declaration).
declare -A types_of types_in
for index in "${!layers[@]}"; do
  for path in "$core/${layers[$index]}"/*.h; do
    [ -e "$path" ] || continue
    names=$(code_of "$path" | sed -nE 's/^(class|struct|enum class|enum) ([A-Za-z_][A-Za-z0-9_]*)[^;]*$/\2/p' | tr '\n' ' ')
    types_of[$index]+=" $names"
    types_in[$(basename "$path")]=" $names "
  done
done

for index in "${!layers[@]}"; do
  for path in "$core/${layers[$index]}"/*; do
    file=$(basename "$path")
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' "$path" >/dev/null; then
      fail "$file names a path in an include: name the header alone"
    fi
    [ "$file" = "${file%.def}" ] || continue
    limit=${ceiling[$file]:-$index}
    own=${file%.*}.h
    for header in $(headers_of "$path"); do
      [ "$header" != "$own" ] || continue
      included=${layer_of[$header]:-}
      if [ -z "$included" ]; then
        fail "$file includes $header, which is in no layer"
      elif [ "$included" -gt "$limit" ]; then
        fail "$file (${layers[$index]}) must not include $header (${layers[$included]})"
      fi
    done
    code=$(code_of "$path")
    for later in $(seq $((limit + 1)) $((${#layers[@]} - 1))); do
      for name in ${types_of[$later]:-}; do
        [[ ${types_in[$own]:-} != *" $name "* ]] || continue
        if grep -qw "$name" <<<"$code"; then
          fail "$file (${layers[$index]}) must not name $name, a type of the ${layers[$later]} layer"
        fi
      done
    done
    # A forward declaration of a type another file defines stands in for an include that -MM
    # would see: none is left, so that the include is what the check reads.
    for name in $(sed -nE 's/^\s*(class|struct) ([A-Za-z_][A-Za-z0-9_]*);.*/\2/p' <<<"$code"); do
      if ! grep -qE "^\s*(class|struct) $name\b[^;]*$" <<<"$code"; then
        fail "$file forward-declares $name: include its header instead"
      fi
    done
  done
done

# The output forms write tokens: nothing of the parser or of what decides.
for path in "$core"/output/*; do
  read=$(headers_of "$path")
  for header in parser.h predicates.h lifetime_bounds.h visitor.h fold.h; do
    if grep -qx "$header" <<<"$read"; then fail "$(basename "$path") must not include $header"; fi
  done
done
exit "$failed"
