// TryFromFloatSecsError: why a float number of seconds is not a Duration.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"

namespace vesk::core::time {

struct TryFromFloatSecsError {
  // Negative: below zero (minus zero is zero); OverflowOrNan: 2^64 seconds or
  // more after rounding, an infinity, or not a number.
  enum class Kind : u8 { Negative = 0, OverflowOrNan = 1 };
  Kind kind;

  friend constexpr bool operator==(TryFromFloatSecsError, TryFromFloatSecsError) = default;
};

static_assert(sizeof(TryFromFloatSecsError) == 1);

}  // namespace vesk::core::time

namespace vesk::core::fmt {
// "cannot convert float seconds to Duration: value is negative" (Negative) or
// "cannot convert float seconds to Duration: value is either too big or NaN"
// (OverflowOrNan), padded to the width.
template <>
struct Display<time::TryFromFloatSecsError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const time::TryFromFloatSecsError& self, Formatter& f) { return fmt(&self, &f); }
};
// `TryFromFloatSecsError { kind: Negative }` or `... { kind: OverflowOrNan }`.
template <>
struct Debug<time::TryFromFloatSecsError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const time::TryFromFloatSecsError& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
