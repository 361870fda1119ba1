#!/usr/bin/env bash
# The corpus sample of the C++ tests: the files listed in scripts/corpus-sample.txt, found in
# the crate sources that Debian's librust-*-dev packages install (bash scripts/setup.sh installs
# them). The repository holds only the list; whichever version of a crate is installed is used.
#
#   bash scripts/corpus-sample.sh                  prints the sample's file paths, one a line
#   bash scripts/corpus-sample.sh CMD [ARG...]     runs CMD ARG... FILE... over the whole sample
#   bash scripts/corpus-sample.sh --packages       prints the Debian packages the sample needs
#
# When files are missing it says which and exits 77 (the skip code of the tests), or 1 under CI
# (CI=true), where the sample must be there. PLOME_CORPUS_REGISTRY names another directory of
# crate sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
registry=${PLOME_CORPUS_REGISTRY:-/usr/share/cargo/registry}
list=$root/scripts/corpus-sample.txt

entries() { grep -v '^#' "$list" | grep -v '^[[:space:]]*$'; }

if [ "${1:-}" = --packages ]; then
  # Debian names a crate's package after the crate, with `_` written as `-`.
  entries | awk '{gsub("_", "-", $1); print "librust-" $1 "-dev"}' | sort -u
  exit 0
fi

# The newest installed version of the crate that holds the file.
resolve() {
  local crate=$1 path=$2 dir
  while read -r dir; do
    [ -f "$dir/$path" ] && { echo "$dir/$path"; return 0; }
  done < <(compgen -G "$registry/$crate-[0-9]*" | sort -V -r)
  return 1
}

files=()
missing=()
while read -r crate path; do
  if file=$(resolve "$crate" "$path"); then files+=("$file"); else missing+=("$crate $path"); fi
done < <(entries)

if [ "${#missing[@]}" -gt 0 ]; then
  {
    echo "corpus sample: ${#missing[@]} of $((${#files[@]} + ${#missing[@]})) files not found under $registry" \
      "(bash scripts/setup.sh installs their packages):"
    printf '  %s\n' "${missing[@]:0:10}"
    [ "${#missing[@]}" -le 10 ] || echo "  ..."
  } >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
  exit 77
fi

if [ $# -eq 0 ]; then
  printf '%s\n' "${files[@]}"
else
  "$@" "${files[@]}"
fi
