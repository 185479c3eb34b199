// The platform side of the two clocks: Instant on CLOCK_MONOTONIC and
// SystemTime on CLOCK_REALTIME, each one Timespec, with the arithmetic the
// public types build on. Needs: Timespec (pal/unix/time.h).
#pragma once

#include <time.h>

#include <compare>

#include "core/src/ops/try_trait.h"
#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "core/src/time/duration.h"
#include "std/src/sys/pal/unix/time.h"

namespace vesk::std::sys::time::unix {

using core::time::Duration;
using pal::unix::time::Timespec;

struct Instant {
  Timespec t;

  static Instant now() { return Instant{Timespec::now(CLOCK_MONOTONIC)}; }

  // self - other, or None when other is later.
  core::option::Option<Duration> checked_sub_instant(const Instant& other) const {
    return t.sub_timespec(other.t).ok();
  }
  core::option::Option<Instant> checked_add_duration(const Duration& d) const {
    return Instant{VESK_TRY(t.checked_add_duration(d))};
  }
  core::option::Option<Instant> checked_sub_duration(const Duration& d) const {
    return Instant{VESK_TRY(t.checked_sub_duration(d))};
  }

  friend constexpr bool operator==(const Instant&, const Instant&) = default;
  friend constexpr ::std::strong_ordering operator<=>(const Instant&, const Instant&) = default;
};

struct SystemTime {
  Timespec t;

  static SystemTime now() { return SystemTime{Timespec::now(CLOCK_REALTIME)}; }

  // self - other: Ok when other is not later, else Err with how much later.
  core::result::Result<Duration, Duration> sub_time(const SystemTime& other) const {
    return t.sub_timespec(other.t);
  }
  core::option::Option<SystemTime> checked_add_duration(const Duration& d) const {
    return SystemTime{VESK_TRY(t.checked_add_duration(d))};
  }
  core::option::Option<SystemTime> checked_sub_duration(const Duration& d) const {
    return SystemTime{VESK_TRY(t.checked_sub_duration(d))};
  }

  // The latest and earliest times the value holds.
  static constexpr SystemTime max() { return SystemTime{Timespec::max()}; }
  static constexpr SystemTime min() { return SystemTime{Timespec::min()}; }

  friend constexpr bool operator==(const SystemTime&, const SystemTime&) = default;
  friend constexpr ::std::strong_ordering operator<=>(const SystemTime&, const SystemTime&) = default;
};

// 1970-01-01 00:00:00 UTC.
inline constexpr SystemTime UNIX_EPOCH{Timespec::zero()};

static_assert(sizeof(Instant) == 12 && sizeof(SystemTime) == 12);

}  // namespace vesk::std::sys::time::unix
