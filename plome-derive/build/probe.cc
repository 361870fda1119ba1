// Preprocessed before clang++ is chosen (`-M`, with the core's flags): the standard headers
// the core includes. A clang++ that cannot find or read a C++ library's headers fails here, and
// the build script takes the next compiler.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "plome-derive needs C++17"
#endif
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <new>
#if defined(_MSC_VER) && !defined(__clang__)
#include <type_traits>
#endif
