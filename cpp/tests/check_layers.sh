#!/usr/bin/env bash
# The analysis decides and the output forms write tokens: no form includes the parser or
# anything that decides, and the analysis includes no token builder. Checked on what the
# compiler itself reads for each file (-MM), so a header that another header includes counts.
# Usage: check_layers.sh CXX CORE_DIR
set -euo pipefail
cxx=$1
core=$2

# The names of the headers that `file` reads, directly or not.
headers_of() { "$cxx" -std=c++17 -MM -x c++ -I "$core" "$core/$1" | tr ' \\' '\n\n' | sed -n 's|.*/||p'; }

failed=0
refuse() {
  local file=$1 header
  shift
  local read
  read=$(headers_of "$file")
  for header in "$@"; do
    if grep -qx "$header" <<<"$read"; then
      echo "$file must not include $header"
      failed=1
    fi
  done
}

for form in forms.h skeleton.h skeleton.cc pattern.h pattern.cc form_lifetime_free.cc form_automatic.cc form_manual.cc; do
  refuse "$form" parser.h predicates.h lifetime_bounds.h visitor.h fold.h
done
for analysis in analysis.h analysis.cc; do
  refuse "$analysis" token_builder.h
done
exit "$failed"
