// `move` for the core's values: the cast that lets a Vec, or a value that holds one, be taken over.
#pragma once

#include "force_inline.h"
#include "traits.h"

namespace plome {

template <class T>
constexpr PLOME_FORCE_INLINE typename RemoveReference<T>::Type&& move(T&& value) noexcept {
  return static_cast<typename RemoveReference<T>::Type&&>(value);
}

}  // namespace plome
