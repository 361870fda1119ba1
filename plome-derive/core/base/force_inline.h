// Inlined at every level, -O0 included: the build compiles the core unoptimised, where each
// accessor of a template would be emitted as a function of its own for every type it is used
// with, in every unit. Only for those: a plain function is emitted once per unit, and inlining
// it at its many call sites costs the compiler more than that one copy (measured with both
// compilers: the Str accessors forced inline add 1% to g++'s compile of the core and 10% to
// clang++'s).
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define PLOME_FORCE_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define PLOME_FORCE_INLINE __forceinline
#else
#define PLOME_FORCE_INLINE inline
#endif
