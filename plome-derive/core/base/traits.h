// What the core's static checks ask of a type, answered by the compiler's own builtins: the
// standard <type_traits> would cost every unit more to read than a few hundred lines of the
// core. cl keeps the standard header, whose builtins it does not document.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#include <type_traits>
#endif

namespace plome {

#if defined(_MSC_VER) && !defined(__clang__)
template <class T>
constexpr bool trivially_copyable = std::is_trivially_copyable_v<T>;
template <class T>
constexpr bool trivially_destructible = std::is_trivially_destructible_v<T>;
#else
template <class T>
constexpr bool trivially_copyable = __is_trivially_copyable(T);
#if defined(__has_builtin)
#if __has_builtin(__is_trivially_destructible)
#define PLOME_HAS_IS_TRIVIALLY_DESTRUCTIBLE
#endif
#endif
#ifdef PLOME_HAS_IS_TRIVIALLY_DESTRUCTIBLE
#undef PLOME_HAS_IS_TRIVIALLY_DESTRUCTIBLE
template <class T>
constexpr bool trivially_destructible = __is_trivially_destructible(T);
#else
// GCC before 14: also true of a deleted destructor, which no type of the core has.
template <class T>
constexpr bool trivially_destructible = __has_trivial_destructor(T);
#endif
#endif

template <class T>
struct RemoveReference {
  using Type = T;
};
template <class T>
struct RemoveReference<T&> {
  using Type = T;
};
template <class T>
struct RemoveReference<T&&> {
  using Type = T;
};

}  // namespace plome
