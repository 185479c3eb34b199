// Decimal Display of the integer types.
#pragma once

#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {

#define VESK_INT_DISPLAY(T)                                     \
  template <>                                                   \
  struct Display<T> {                                           \
    VESK_EXPORT static Result fmt(const T& self, Formatter& f); \
  };
VESK_INT_DISPLAY(unsigned int)
VESK_INT_DISPLAY(int)
VESK_INT_DISPLAY(unsigned long long)
VESK_INT_DISPLAY(long long)
#undef VESK_INT_DISPLAY

}  // namespace vesk::core::fmt
