// Timespec: the platform's time value (signed seconds, nanoseconds below
// 10^9) and the clock read that produces it.
#pragma once

#include <time.h>

#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/result/result.h"
#include "core/src/time/duration.h"

namespace vesk::std::sys::pal::unix::time {

using core::time::Duration;

struct Timespec {
  i64 tv_sec = 0;
  u32 tv_nsec = 0;

  static constexpr Timespec zero() { return Timespec{}; }
  static constexpr Timespec max() { return Timespec{0x7FFFFFFFFFFFFFFFll, core::time::NANOS_PER_SEC - 1}; }
  static constexpr Timespec min() { return Timespec{-0x7FFFFFFFFFFFFFFFll - 1, 0}; }

  // The clock's current time. A clock that fails panics with the unwrap text,
  // so callers never see an error.
  static Timespec now(clockid_t clock);

  // self - other: Ok when self >= other, otherwise Err with other - self.
  core::result::Result<Duration, Duration> sub_timespec(const Timespec& other) const;
  core::option::Option<Timespec> checked_add_duration(const Duration& d) const;
  core::option::Option<Timespec> checked_sub_duration(const Duration& d) const;

  friend constexpr bool operator==(const Timespec&, const Timespec&) = default;
  friend constexpr bool operator<(const Timespec& a, const Timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
  }
};

static_assert(sizeof(Timespec) == 12);

}  // namespace vesk::std::sys::pal::unix::time
