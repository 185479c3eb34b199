// SystemTime: a reading of the wall clock, as a signed distance from the Unix
// epoch. The clock may be set backwards, so differences can fail; the error
// says by how much the other time was later.
#pragma once

#include <compare>

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "core/src/time/duration.h"
#include "std/src/sys/time/unix.h"

namespace vesk::std::time {

using core::time::Duration;

// The time given to SystemTime::duration_since was later, by duration().
class VESK_EXPORT SystemTimeError {
 public:
  explicit constexpr SystemTimeError(Duration d) : duration_(d) {}
  constexpr Duration duration() const { return duration_; }
  friend constexpr bool operator==(const SystemTimeError&, const SystemTimeError&) = default;

 private:
  Duration duration_;
};

class VESK_EXPORT SystemTime {
 public:
  explicit constexpr SystemTime(sys::time::unix::SystemTime inner) : inner_(inner) {}

  // 1970-01-01 00:00:00 UTC.
  [[gnu::visibility("hidden")]] static const SystemTime UNIX_EPOCH;
  // The latest (2^63 - 1 s and 999999999 ns after the epoch) and the
  // earliest (2^63 s before it) times the value holds.
  // Hidden although the class is exported: each object that reads them
  // without optimisation keeps its own copy instead of a unique symbol.
  [[gnu::visibility("hidden")]] static const SystemTime MAX;
  [[gnu::visibility("hidden")]] static const SystemTime MIN;

  // The wall clock now (CLOCK_REALTIME).
  static SystemTime now();

  // How long after `earlier` this is, or the error when `earlier` is later.
  core::result::Result<Duration, SystemTimeError> duration_since(SystemTime earlier) const;
  // The same with zero for the error.
  Duration saturating_duration_since(SystemTime earlier) const;
  // now().duration_since(*this).
  core::result::Result<Duration, SystemTimeError> elapsed() const;

  // None when the result is past MAX or before MIN.
  core::option::Option<SystemTime> checked_add(Duration d) const;
  core::option::Option<SystemTime> checked_sub(Duration d) const;
  // MAX and MIN instead of None.
  SystemTime saturating_add(Duration d) const;
  SystemTime saturating_sub(Duration d) const;

  // Panic "overflow when adding duration to `SystemTime`" and "overflow when
  // subtracting duration from `SystemTime`".
  SystemTime operator+(Duration d) const;
  SystemTime operator-(Duration d) const;
  SystemTime& operator+=(Duration d) { return *this = *this + d; }
  SystemTime& operator-=(Duration d) { return *this = *this - d; }

  constexpr const sys::time::unix::SystemTime& as_inner() const { return inner_; }

  friend constexpr bool operator==(const SystemTime&, const SystemTime&) = default;
  friend constexpr ::std::strong_ordering operator<=>(const SystemTime&, const SystemTime&) = default;

 private:
  sys::time::unix::SystemTime inner_;
};

inline constexpr SystemTime SystemTime::UNIX_EPOCH{sys::time::unix::UNIX_EPOCH};
inline constexpr SystemTime SystemTime::MAX{sys::time::unix::SystemTime::max()};
inline constexpr SystemTime SystemTime::MIN{sys::time::unix::SystemTime::min()};

inline constexpr SystemTime UNIX_EPOCH = SystemTime::UNIX_EPOCH;
inline constexpr SystemTime EPOCH = SystemTime::UNIX_EPOCH;

static_assert(sizeof(SystemTime) == 12 && sizeof(SystemTimeError) == 12);

}  // namespace vesk::std::time

namespace vesk::core::fmt {
// `SystemTime { tv_sec: 5, tv_nsec: 7 }`.
template <>
struct Debug<std::time::SystemTime> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::time::SystemTime& self, Formatter& f) { return fmt(&self, &f); }
};
// "second time provided was later than self".
template <>
struct Display<std::time::SystemTimeError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::time::SystemTimeError& self, Formatter& f) { return fmt(&self, &f); }
};
// `SystemTimeError(1.5s)`: the duration's Debug form.
template <>
struct Debug<std::time::SystemTimeError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::time::SystemTimeError& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
