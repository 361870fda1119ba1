#!/usr/bin/env bash
# The core's layers, each of which may use only itself and the layers before it:
#   base < syntax < parse < analysis < output < boundary
# Every file of the core must be in one layer. Checked two ways:
# - on what the compiler itself reads for each file (-MM), so that a header another header
#   includes counts;
# - on the names of the types a later layer's headers define, outside comments, so that a
#   forward declaration (`class TokenBuilder;`) or a use through one counts too.
# Besides, the analysis decides and the output forms only write tokens: no form includes the
# parser or what decides.
# Usage: check_layers.sh CXX CORE_DIR
set -euo pipefail
cxx=$1
core=$2

layers=(base syntax parse analysis output boundary)
declare -A layer_of
in_layer() {
  local layer=$1 file
  shift
  for file in "$@"; do layer_of[$file]=$layer; done
}
in_layer 0 str.h vec.h vec.cc move.h traits.h force_inline.h arena.h arena.cc text_hash.h name_set.h name_set.cc ffi.h
in_layer 1 token.h cursor.h cursor.cc syntax_kind.def syntax.h syntax.cc syntax_build.h syntax_build.cc \
  keyword.def keywords.h keywords.cc syntax_view.h syntax_view.cc walk.h \
  walk.cc fold.h fold.cc error.h failure.h failure.cc
in_layer 2 parser.h parser.cc token_set.h parse_support.h parse_support.cc parse_attr.cc parse_expr.cc \
  parse_generics.cc parse_item.cc parse_path.cc parse_type.cc
in_layer 3 field_facts.h structure.h structure.cc lifetimes.h lifetimes.cc visitor.h visitor.cc field_checks.h \
  field_checks.cc lifetime_bounds.h lifetime_bounds.cc predicates.h predicates.cc self_names.h self_names.cc \
  projections.h projections.cc analysis.h analysis.cc
in_layer 4 token_builder.h token_builder.cc compile_errors.h compile_errors.cc skeleton.h skeleton.cc pattern.h \
  pattern.cc forms.h form_lifetime_free.cc form_automatic.cc form_manual.cc
in_layer 5 ffi.cc ffi_output.h ffi_output.cc lib.h lib.cc generator.h generator.cc expansion.h

# The token builder is the runtime every output is written with: beside its own header it may
# read base and syntax only.
declare -A ceiling=([token_builder.h]=1 [token_builder.cc]=1)

failed=0
fail() {
  echo "$1"
  failed=1
}

# The names of the core's headers that `file` reads, directly or not.
headers_of() {
  "$cxx" -std=c++17 -MM -x c++ -I "$core" "$core/$1" 2>/dev/null | tr ' \\' '\n\n' | sed -n 's|.*/||p' |
    grep -vx "$1" || true
}

# The file without its comments (`//` to the end of the line; the core writes no block comments).
code_of() { sed 's|//.*||' "$core/$1"; }

# The types each layer's headers define at namespace scope: `struct Name {`, `class Name : Base {`,
# `enum class Name : uint8_t {` (a line without `;`, so not a forward declaration).
declare -A types_of types_in
for file in "${!layer_of[@]}"; do
  case $file in *.h) [ -e "$core/$file" ] || continue ;; *) continue ;; esac
  names=$(code_of "$file" | sed -nE 's/^(class|struct|enum class|enum) ([A-Za-z_][A-Za-z0-9_]*)[^;]*$/\2/p')
  types_of[${layer_of[$file]}]+=" $names"
  types_in[$file]=" $names "
done

for path in "$core"/*; do
  file=$(basename "$path")
  layer=${layer_of[$file]:-}
  if [ -z "$layer" ]; then
    fail "$file is in no layer: add it to the map in $(basename "$0")"
    continue
  fi
  [ "$file" = "${file%.def}" ] || continue
  limit=${ceiling[$file]:-$layer}
  own=${file%.*}.h
  for header in $(headers_of "$file"); do
    [ "$header" != "$own" ] || continue
    included=${layer_of[$header]:-}
    if [ -z "$included" ]; then
      fail "$file includes $header, which is in no layer"
    elif [ "$included" -gt "$limit" ]; then
      fail "$file (${layers[$layer]}) must not include $header (${layers[$included]})"
    fi
  done
  code=$(code_of "$file")
  for later in $(seq $((limit + 1)) 5); do
    for name in ${types_of[$later]:-}; do
      [[ ${types_in[$own]:-} != *" $name "* ]] || continue
      if grep -qw "$name" <<<"$code"; then
        fail "$file (${layers[$layer]}) must not name $name, a type of the ${layers[$later]} layer"
      fi
    done
  done
done

# A forward declaration of a type another file defines stands in for an include that -MM would
# see: none is left, so that the include is what the check reads.
for path in "$core"/*; do
  file=$(basename "$path")
  code=$(code_of "$file")
  for name in $(sed -nE 's/^\s*(class|struct) ([A-Za-z_][A-Za-z0-9_]*);.*/\2/p' <<<"$code"); do
    if ! grep -qE "^\s*(class|struct) $name\b[^;]*$" <<<"$code"; then
      fail "$file forward-declares $name: include its header instead"
    fi
  done
done

refuse() {
  local file=$1 header
  shift
  local read
  read=$(headers_of "$file")
  for header in "$@"; do
    if grep -qx "$header" <<<"$read"; then fail "$file must not include $header"; fi
  done
}
for form in forms.h skeleton.h skeleton.cc pattern.h pattern.cc \
  form_lifetime_free.cc form_automatic.cc form_manual.cc; do
  refuse "$form" parser.h predicates.h lifetime_bounds.h visitor.h fold.h
done
exit "$failed"
