// Inlined at every level, -O0 included: the build compiles the core unoptimised, where each
// small accessor would otherwise be emitted as a function of its own in every unit that uses
// it, and each emitted function costs the compiler as much as several lines of real code.
// Only for bodies no larger than the call they replace.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define PLOME_FORCE_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define PLOME_FORCE_INLINE __forceinline
#else
#define PLOME_FORCE_INLINE inline
#endif
