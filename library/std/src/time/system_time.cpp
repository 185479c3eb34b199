/*
 * Wraps the platform's wall-clock reading and its arithmetic. The inner subtraction returns either
 * the distance or, as its error, how far the other time lies ahead; duration_since wraps that
 * error in its own type, and the saturating form replaces it with zero. Adding or subtracting a
 * Duration goes through the checked methods, whose None becomes a bound or a panic.
 */
#include "std/src/time/system_time.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/ops/try_trait.h"
#include "std/src/sys/time/unix_debug.h"

namespace vesk::std::time {

using core::option::None;
using core::option::Option;
using core::result::Err;
using core::result::Ok;
using core::result::Result;

SystemTime SystemTime::now() { return SystemTime(sys::time::unix::SystemTime::now()); }

Result<Duration, SystemTimeError> SystemTime::duration_since(SystemTime earlier) const {
  // For 5 s minus 8 s the inner error is 3 s, which SystemTimeError then carries.
  return inner_.sub_time(earlier.inner_).map_err([](Duration later) { return SystemTimeError(later); });
}

Duration SystemTime::saturating_duration_since(SystemTime earlier) const {
  Result<Duration, Duration> d = inner_.sub_time(earlier.inner_);
  return d.is_ok() ? d.value() : Duration::zero();
}

// Gives an error if the clock was set back to before this reading since it was taken.
Result<Duration, SystemTimeError> SystemTime::elapsed() const { return now().duration_since(*this); }

Option<SystemTime> SystemTime::checked_add(Duration d) const {
  return SystemTime(VESK_TRY(inner_.checked_add_duration(d)));
}

Option<SystemTime> SystemTime::checked_sub(Duration d) const {
  return SystemTime(VESK_TRY(inner_.checked_sub_duration(d)));
}

// Adding can only overshoot upwards, so MAX is the nearest value that fits.
SystemTime SystemTime::saturating_add(Duration d) const { return checked_add(d).unwrap_or(MAX); }

SystemTime SystemTime::saturating_sub(Duration d) const { return checked_sub(d).unwrap_or(MIN); }

SystemTime SystemTime::operator+(Duration d) const {
  static constexpr core::panic::Location location{"library/std/src/time.vk", 681, 14};
  return checked_add(d).expect("overflow when adding duration to `SystemTime`", location);
}

SystemTime SystemTime::operator-(Duration d) const {
  static constexpr core::panic::Location location{"library/std/src/time.vk", 702, 14};
  return checked_sub(d).expect("overflow when subtracting duration from `SystemTime`", location);
}

}  // namespace vesk::std::time

namespace vesk::core::fmt {

Result Debug<std::time::SystemTime>::fmt(const void* value, Formatter* f) {
  const std::time::SystemTime& self = *static_cast<const std::time::SystemTime*>(value);
  return Debug<std::sys::time::unix::SystemTime>::fmt(self.as_inner(), *f);
}

// The text leaves out the distance; the Debug form and duration() give it.
Result Display<std::time::SystemTimeError>::fmt(const void*, Formatter* f) {
  return f->pad("second time provided was later than self");
}

Result Debug<std::time::SystemTimeError>::fmt(const void* value, Formatter* f) {
  const std::time::SystemTimeError& self = *static_cast<const std::time::SystemTimeError*>(value);
  core::time::Duration d = self.duration();
  return f->debug_tuple("SystemTimeError").field(d).finish();
}

}  // namespace vesk::core::fmt
