// The C library's heap and abort, which are all the core asks of <stdlib.h>. GCC and Clang
// (clang-cl too) declare them as builtins that compile to the same calls, so the core does not
// read that header, the costliest it would include (a fifth of the first unity half's headers
// with clang++); cl has no such builtins and reads it.
#pragma once

#include <stddef.h>

#if defined(_MSC_VER) && !defined(__clang__)
#include <stdlib.h>
#define PLOME_HEAP(name) ::name
#else
#define PLOME_HEAP(name) __builtin_##name
#endif

namespace plome {

inline void* heap_allocate(size_t bytes) { return PLOME_HEAP(malloc)(bytes); }
inline void* heap_resize(void* data, size_t bytes) { return PLOME_HEAP(realloc)(data, bytes); }
inline void heap_free(void* data) { PLOME_HEAP(free)(data); }
[[noreturn]] inline void abort_process() { PLOME_HEAP(abort)(); }

}  // namespace plome

#undef PLOME_HEAP
