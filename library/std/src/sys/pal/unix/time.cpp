#include "std/src/sys/pal/unix/time.h"

#include <errno.h>

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/formatter.h"
#include "core/src/result/unwrap_failed.h"
#include "std/src/sys/pal/unix/clock_error.h"

// The C library's clock read with 64-bit seconds, where it has one, and its
// original entry point, whose seconds are 32 bits wide on this target.
extern "C" int __clock_gettime64(clockid_t, void*) __attribute__((weak));
extern "C" int vesk_clock_gettime32(clockid_t, void*) __asm__("clock_gettime");

namespace vesk::std::sys::pal::unix::time {

using core::option::None;
using core::option::Option;
using core::option::Some;
using core::result::Err;
using core::result::Ok;

namespace {

struct Timespec64 {
  i64 tv_sec;
  i32 tv_nsec;
  i32 padding;
};

// The fallback for C libraries without the 64-bit entry point: seconds
// sign-extended.
int clock_gettime32(clockid_t clock, Timespec64* out) {
  struct {
    i32 tv_sec;
    i32 tv_nsec;
  } ts;
  int rc = vesk_clock_gettime32(clock, &ts);
  if (rc == 0) *out = Timespec64{ts.tv_sec, ts.tv_nsec, 0};
  return rc;
}

}  // namespace

Timespec Timespec::now(clockid_t clock) {
  Timespec64 ts{};
  int rc = __clock_gettime64 != nullptr ? __clock_gettime64(clock, &ts) : clock_gettime32(clock, &ts);
  static constexpr core::panic::Location location{"library/std/src/sys/pal/unix/time.vk", 150, 54};
  if (rc == -1) {
    ClockError error = ClockError::os(errno);
    core::result::unwrap_failed("called `Result::unwrap()` on an `Err` value", core::fmt::as_dyn_debug(error),
                                location);
  }
  if (static_cast<u32>(ts.tv_nsec) >= core::time::NANOS_PER_SEC) {
    ClockError error = ClockError::invalid_timestamp();
    core::result::unwrap_failed("called `Result::unwrap()` on an `Err` value", core::fmt::as_dyn_debug(error),
                                location);
  }
  return Timespec{ts.tv_sec, static_cast<u32>(ts.tv_nsec)};
}

core::result::Result<Duration, Duration> Timespec::sub_timespec(const Timespec& other) const {
  if (*this < other) {
    auto reverse = other.sub_timespec(*this);
    return Err(reverse.value());
  }
  u64 secs;
  u32 nanos;
  if (tv_nsec >= other.tv_nsec) {
    secs = static_cast<u64>(tv_sec) - static_cast<u64>(other.tv_sec);
    nanos = tv_nsec - other.tv_nsec;
  } else {
    secs = static_cast<u64>(tv_sec) - static_cast<u64>(other.tv_sec) - 1;
    nanos = tv_nsec + core::time::NANOS_PER_SEC - other.tv_nsec;
  }
  return Ok(Duration::new_(secs, nanos));
}

Option<Timespec> Timespec::checked_add_duration(const Duration& d) const {
  i64 secs;
  if (d.as_secs() > static_cast<u64>(0x7FFFFFFFFFFFFFFFll)) {
    // The sum fits only when the negative seconds absorb the excess.
    u64 sum = static_cast<u64>(tv_sec) + d.as_secs();
    if (tv_sec >= 0 || static_cast<i64>(sum) < 0) return None;
    secs = static_cast<i64>(sum);
  } else if (__builtin_add_overflow(tv_sec, static_cast<i64>(d.as_secs()), &secs)) {
    return None;
  }
  u32 nanos = tv_nsec + d.subsec_nanos();
  if (nanos >= core::time::NANOS_PER_SEC) {
    nanos -= core::time::NANOS_PER_SEC;
    if (__builtin_add_overflow(secs, i64{1}, &secs)) return None;
  }
  return Some(Timespec{secs, nanos});
}

Option<Timespec> Timespec::checked_sub_duration(const Duration& d) const {
  i64 secs;
  if (d.as_secs() > static_cast<u64>(0x7FFFFFFFFFFFFFFFll)) {
    u64 diff = static_cast<u64>(tv_sec) - d.as_secs();
    if (tv_sec < 0 || static_cast<i64>(diff) >= 0) return None;
    secs = static_cast<i64>(diff);
  } else if (__builtin_sub_overflow(tv_sec, static_cast<i64>(d.as_secs()), &secs)) {
    return None;
  }
  i64 nanos = static_cast<i64>(tv_nsec) - d.subsec_nanos();
  if (nanos < 0) {
    nanos += core::time::NANOS_PER_SEC;
    if (__builtin_sub_overflow(secs, i64{1}, &secs)) return None;
  }
  return Some(Timespec{secs, static_cast<u32>(nanos)});
}

}  // namespace vesk::std::sys::pal::unix::time
