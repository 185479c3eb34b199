// Instant: a reading of the monotonic clock, for measuring how long something
// took. Readings never go backwards; they mean nothing across processes or
// boots.
#pragma once

#include <compare>

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/time/duration.h"
#include "std/src/sys/time/unix.h"

namespace vesk::std::time {

using core::time::Duration;

class VESK_EXPORT Instant {
 public:
  explicit constexpr Instant(sys::time::unix::Instant inner) : inner_(inner) {}

  // The clock now (CLOCK_MONOTONIC).
  static Instant now();

  // How long after `earlier` this is; zero when `earlier` is the later one.
  Duration duration_since(Instant earlier) const;
  Duration saturating_duration_since(Instant earlier) const;
  // The same, or None when `earlier` is the later one.
  core::option::Option<Duration> checked_duration_since(Instant earlier) const;
  // How long ago this was: zero for an instant in the future.
  Duration elapsed() const;

  // None when the result does not fit the clock's range.
  core::option::Option<Instant> checked_add(Duration d) const;
  core::option::Option<Instant> checked_sub(Duration d) const;

  // Panic "overflow when adding duration to instant" and "overflow when
  // subtracting duration from instant".
  Instant operator+(Duration d) const;
  Instant operator-(Duration d) const;
  Instant& operator+=(Duration d) { return *this = *this + d; }
  Instant& operator-=(Duration d) { return *this = *this - d; }
  // duration_since: saturates at zero.
  Duration operator-(Instant earlier) const;

  constexpr const sys::time::unix::Instant& as_inner() const { return inner_; }

  friend constexpr bool operator==(const Instant&, const Instant&) = default;
  friend constexpr ::std::strong_ordering operator<=>(const Instant&, const Instant&) = default;

 private:
  sys::time::unix::Instant inner_;
};

static_assert(sizeof(Instant) == 12);

}  // namespace vesk::std::time

namespace vesk::core::fmt {
// `Instant { tv_sec: 5, tv_nsec: 7 }`.
template <>
struct Debug<std::time::Instant> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::time::Instant& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
