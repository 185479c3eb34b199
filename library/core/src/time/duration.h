// Duration: a span of time as whole seconds and nanoseconds below 10^9.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"

namespace vesk::core::time {

inline constexpr u32 NANOS_PER_SEC = 1000000000;

class VESK_EXPORT Duration {
 public:
  constexpr Duration() = default;
  // Nanoseconds of 10^9 or more carry into the seconds; overflowing the
  // seconds panics with "overflow in Duration::new".
  static Duration new_(u64 secs, u32 nanos);
  static constexpr Duration from_secs(u64 secs) { return Duration(secs, 0); }
  static constexpr Duration from_millis(u64 ms) {
    return Duration(ms / 1000, static_cast<u32>(ms % 1000) * 1000000);
  }
  static constexpr Duration from_micros(u64 us) {
    return Duration(us / 1000000, static_cast<u32>(us % 1000000) * 1000);
  }
  static constexpr Duration from_nanos(u64 ns) {
    return Duration(ns / NANOS_PER_SEC, static_cast<u32>(ns % NANOS_PER_SEC));
  }
  static constexpr Duration max() { return Duration(~u64{0}, NANOS_PER_SEC - 1); }
  static constexpr Duration zero() { return Duration(); }

  constexpr u64 as_secs() const { return secs_; }
  constexpr u32 subsec_nanos() const { return nanos_; }
  constexpr bool is_zero() const { return secs_ == 0 && nanos_ == 0; }

  friend constexpr bool operator==(Duration, Duration) = default;
  friend constexpr bool operator<(Duration a, Duration b) {
    return a.secs_ < b.secs_ || (a.secs_ == b.secs_ && a.nanos_ < b.nanos_);
  }

 private:
  constexpr Duration(u64 secs, u32 nanos) : secs_(secs), nanos_(nanos) {}

  u64 secs_ = 0;
  u32 nanos_ = 0;
};

static_assert(sizeof(Duration) == 12);  // u64 aligns to 4 in structs on i386

}  // namespace vesk::core::time

namespace vesk::core::fmt {
// "1.5s", "1.5ms", "1.5µs", "999ns": the largest unit that leaves a non-zero
// integer part, with the precision as the number of fraction digits (rounded
// half to even), padded to the width (default alignment left).
template <>
struct Debug<time::Duration> {
  VESK_EXPORT static Result fmt(const time::Duration& self, Formatter& f);
};
}  // namespace vesk::core::fmt
