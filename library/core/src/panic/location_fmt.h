// The text form of Location: "{file}:{line}:{column}".
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/panic/location.h"

namespace vesk::core::fmt {
template <>
struct Display<panic::Location> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const panic::Location& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
