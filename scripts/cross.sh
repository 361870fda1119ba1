#!/usr/bin/env bash
# Compiles every file of the C++ core for the platforms this machine cannot run, with the
# compilers it has: clang++ for macOS, FreeBSD and Windows MSVC, clang's cl driver, and MinGW's
# g++. Each file must compile without a warning, and no object may need anything of a C++
# runtime (operator new and delete, __cxa_*, the personality routine, std:: functions): the
# core is linked into a proc macro with no C++ library beside it.
#
# These machines have no macOS, FreeBSD or Windows SDK, so clang gets libc++'s headers and
# small stand-ins for the target's C headers, declaring the C functions with their standard
# signatures; the core includes nothing else. MinGW brings its own headers.
#
# Usage: scripts/cross.sh [core directory]   (default: plome-derive/core)
# CROSS_KEEP=1 keeps the objects and their lists of outside references (the directory is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
core=$(realpath "${1:-plome-derive/core}")
work=$(mktemp -d)
trap 'if [ -n "${CROSS_KEEP:-}" ]; then echo "cross.sh: kept $work"; else rm -rf "$work"; fi' EXIT

libcxx=$(ls -d /usr/lib/llvm-*/include/c++/v1 2>/dev/null | sort -V | tail -1)
clang_cl=$(command -v clang-cl || ls /usr/bin/clang-cl-* 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$libcxx" ] || ! command -v x86_64-w64-mingw32-g++ >/dev/null || [ -z "$clang_cl" ]; then
  echo "cross.sh needs clang, clang-cl, libc++'s headers and MinGW's g++:" \
    "apt-get install clang libc++-dev libc++abi-dev g++-mingw-w64-x86-64" >&2
  exit 1
fi

# The target's C library as far as the core and libc++'s <new> and <type_traits> see it.
sys="$work/include"
mkdir -p "$sys/sys"
cat >"$sys/string.h" <<'EOF'
#pragma once
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
void* memcpy(void*, const void*, size_t);
void* memmove(void*, const void*, size_t);
void* memset(void*, int, size_t);
int memcmp(const void*, const void*, size_t);
void* memchr(const void*, int, size_t);
size_t strlen(const char*);
int strcmp(const char*, const char*);
int strncmp(const char*, const char*, size_t);
char* strchr(const char*, int);
char* strrchr(const char*, int);
char* strpbrk(const char*, const char*);
char* strstr(const char*, const char*);
size_t strspn(const char*, const char*);
size_t strcspn(const char*, const char*);
char* strcpy(char*, const char*);
char* strncpy(char*, const char*, size_t);
char* strcat(char*, const char*);
char* strncat(char*, const char*, size_t);
int strcoll(const char*, const char*);
size_t strxfrm(char*, const char*, size_t);
char* strtok(char*, const char*);
char* strerror(int);
#ifdef __cplusplus
}
#endif
EOF
cat >"$sys/stdlib.h" <<'EOF'
#pragma once
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
void* malloc(size_t);
void* calloc(size_t, size_t);
void* realloc(void*, size_t);
void free(void*);
__attribute__((noreturn)) void abort(void);
void* aligned_alloc(size_t, size_t);
int posix_memalign(void**, size_t, size_t);
typedef struct { int quot, rem; } div_t;
typedef struct { long quot, rem; } ldiv_t;
typedef struct { long long quot, rem; } lldiv_t;
div_t div(int, int);
ldiv_t ldiv(long, long);
lldiv_t lldiv(long long, long long);
int abs(int);
long labs(long);
long long llabs(long long);
#ifdef _WIN32
void* _aligned_malloc(size_t, size_t);
void _aligned_free(void*);
#endif
#ifdef __cplusplus
}
#endif
EOF
printf '#pragma once\n#define _LITTLE_ENDIAN 1234\n#define _BIG_ENDIAN 4321\n#define _BYTE_ORDER _LITTLE_ENDIAN\n' >"$sys/sys/endian.h"
printf '#pragma once\n' >"$sys/osreldate.h"
cat >"$sys/setjmp.h" <<'EOF'
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
typedef long long jmp_buf[32];
__attribute__((returns_twice)) int setjmp(jmp_buf);
__attribute__((noreturn)) void longjmp(jmp_buf, int);
#ifdef __cplusplus
}
#endif
EOF

# The flags build.rs gives each family, with warnings as errors. Clang's warnings do not depend
# on the optimisation level and an unoptimised object keeps every reference the code makes, so
# clang compiles at -O0, a sixth of the work; GCC warns of some uses only when it optimises. On
# Windows, libc++ is told to use its own declarations of std::exception instead of the Visual
# C++ runtime's headers.
# The core's layers, each on the include path as the build script puts them.
layers=(base syntax parse analysis output boundary)
includes=("${layers[@]/#/-I$core/}")
gnu_flags=(-std=c++17 -fno-exceptions -fno-rtti -Wall -Wextra -Werror "${includes[@]}")
clang_flags=("${gnu_flags[@]}" -O0 -nostdinc++ -nostdlibinc -isystem "$libcxx" -isystem "$sys")
targets=(
  "macos|clang++ --target=aarch64-apple-darwin -fPIC ${clang_flags[*]}"
  "freebsd|clang++ --target=x86_64-unknown-freebsd -fPIC ${clang_flags[*]}"
  "windows-msvc|clang++ --target=x86_64-pc-windows-msvc -D_LIBCPP_ABI_FORCE_ITANIUM ${clang_flags[*]}"
  "clang-cl|$clang_cl /nologo /std:c++17 /Od /W3 /WX /MD /GR- -D_LIBCPP_ABI_FORCE_ITANIUM /X /clang:-nostdinc++ /clang:-nostdlibinc /clang:-isystem$libcxx /clang:-isystem$sys ${includes[*]/#-I//I}"
  "mingw|x86_64-w64-mingw32-g++ -O1 ${gnu_flags[*]}"
)

# Compiles one file for one target; the object goes to $work/<target>/.
compile() {
  local name=$1 command=$2 source=$3
  local object="$work/$name/$(basename "${source%.cc}").o"
  local output
  if [[ $name == clang-cl ]]; then
    output=$($command /c "/Tp$source" "/Fo$object" 2>&1) || { echo "$name: $source"; echo "$output"; return 1; }
  else
    output=$($command -c "$source" -o "$object" 2>&1) || { echo "$name: $source"; echo "$output"; return 1; }
  fi
  if [ -n "$output" ]; then echo "$name: $source"; echo "$output"; return 1; fi
}
export -f compile
export work

status=0
for entry in "${targets[@]}"; do
  name=${entry%%|*}
  command=${entry#*|}
  mkdir -p "$work/$name"
  printf '%s\n' "$core"/*/*.cc | xargs -P "${CROSS_JOBS:-4}" -I{} bash -c 'compile "$0" "$1" "$2"' "$name" "$command" {} ||
    { echo "cross.sh: the core does not compile cleanly for $name" >&2; status=1; continue; }

  # References out of the core's objects that none of them defines: only C functions may remain.
  llvm-nm --defined-only --format=just-symbols "$work/$name"/*.o | sort -u >"$work/$name.defined"
  llvm-nm --undefined-only --format=just-symbols "$work/$name"/*.o | sort -u >"$work/$name.undefined"
  comm -23 "$work/$name.undefined" "$work/$name.defined" >"$work/$name.external"
  if grep -E '^_{0,2}Z|^\?|__cxa_|__gxx_personality|_Unwind_|__CxxFrameHandler|_CxxThrowException|__std_terminate|__RTDynamicCast|type_info' \
    "$work/$name.external" >"$work/$name.runtime"; then
    echo "cross.sh: the core's objects for $name need the C++ runtime:" >&2
    sed 's/^/  /' "$work/$name.runtime" >&2
    status=1
  fi
done
exit $status
