// Debug of text.
#pragma once

#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {

// "..." with the debug escapes.
template <>
struct Debug<Str> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Str& self, Formatter& f) { return fmt(&self, &f); }
};

}  // namespace vesk::core::fmt
