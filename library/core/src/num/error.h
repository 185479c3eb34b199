// TryFromIntError: a checked integer conversion met a value outside the target
// type. One byte, carrying nothing.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::core::num::error {

struct TryFromIntError {
  Unit unit;

  // "out of range integral type conversion attempted".
  VESK_EXPORT str::Str description() const;

  friend constexpr bool operator==(TryFromIntError, TryFromIntError) = default;
};

static_assert(sizeof(TryFromIntError) == 1);

}  // namespace vesk::core::num::error

namespace vesk::core::fmt {
// "out of range integral type conversion attempted", padded to the width.
template <>
struct Display<::vesk::core::num::error::TryFromIntError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::num::error::TryFromIntError& self, Formatter& f) {
    return fmt(&self, &f);
  }
};
// `TryFromIntError(())`.
template <>
struct Debug<::vesk::core::num::error::TryFromIntError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::num::error::TryFromIntError& self, Formatter& f) {
    return fmt(&self, &f);
  }
};
}  // namespace vesk::core::fmt
