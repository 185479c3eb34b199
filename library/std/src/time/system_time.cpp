#include "std/src/time/system_time.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/panicking/panicking.h"

namespace vesk::std::time {

using core::option::None;
using core::option::Option;
using core::result::Err;
using core::result::Ok;
using core::result::Result;

SystemTime SystemTime::now() { return SystemTime(sys::time::unix::SystemTime::now()); }

Result<Duration, SystemTimeError> SystemTime::duration_since(SystemTime earlier) const {
  Result<Duration, Duration> d = inner_.sub_time(earlier.inner_);
  if (d.is_err()) return Err(SystemTimeError(d.error()));
  return Ok(d.value());
}

Duration SystemTime::saturating_duration_since(SystemTime earlier) const {
  Result<Duration, Duration> d = inner_.sub_time(earlier.inner_);
  return d.is_ok() ? d.value() : Duration::zero();
}

Result<Duration, SystemTimeError> SystemTime::elapsed() const { return now().duration_since(*this); }

Option<SystemTime> SystemTime::checked_add(Duration d) const {
  Option<sys::time::unix::SystemTime> r = inner_.checked_add_duration(d);
  if (r.is_none()) return None;
  return SystemTime(r.value());
}

Option<SystemTime> SystemTime::checked_sub(Duration d) const {
  Option<sys::time::unix::SystemTime> r = inner_.checked_sub_duration(d);
  if (r.is_none()) return None;
  return SystemTime(r.value());
}

SystemTime SystemTime::saturating_add(Duration d) const { return checked_add(d).unwrap_or(MAX); }

SystemTime SystemTime::saturating_sub(Duration d) const { return checked_sub(d).unwrap_or(MIN); }

SystemTime SystemTime::operator+(Duration d) const {
  Option<SystemTime> r = checked_add(d);
  static constexpr core::panic::Location location{"library/std/src/time.vk", 681, 14};
  if (r.is_none()) core::option::expect_failed("overflow when adding duration to `SystemTime`", location);
  return r.value();
}

SystemTime SystemTime::operator-(Duration d) const {
  Option<SystemTime> r = checked_sub(d);
  static constexpr core::panic::Location location{"library/std/src/time.vk", 702, 14};
  if (r.is_none())
    core::option::expect_failed("overflow when subtracting duration from `SystemTime`", location);
  return r.value();
}

}  // namespace vesk::std::time

namespace vesk::core::fmt {

Result Debug<std::time::SystemTime>::fmt(const void* value, Formatter* f) {
  const std::time::SystemTime& self = *static_cast<const std::time::SystemTime*>(value);
  return Debug<std::sys::time::unix::SystemTime>::fmt(self.as_inner(), *f);
}

Result Display<std::time::SystemTimeError>::fmt(const void*, Formatter* f) {
  return f->pad("second time provided was later than self");
}

Result Debug<std::time::SystemTimeError>::fmt(const void* value, Formatter* f) {
  const std::time::SystemTimeError& self = *static_cast<const std::time::SystemTimeError*>(value);
  core::time::Duration d = self.duration();
  return f->debug_tuple("SystemTimeError").field(d).finish();
}

}  // namespace vesk::core::fmt
