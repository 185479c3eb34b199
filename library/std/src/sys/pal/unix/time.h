// Timespec: the platform's time value (signed seconds, nanoseconds below
// 10^9) and the clock read that produces it.
#pragma once

#include <time.h>

#include <compare>

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/result/result.h"
#include "core/src/time/duration.h"

// The C library's clock read with 64-bit seconds, where it has one (a weak
// reference: null on older C libraries).
extern "C" int __clock_gettime64(clockid_t, void*) __attribute__((weak));

namespace vesk::std::sys::pal::unix::time {

using core::time::Duration;

struct Timespec {
  i64 tv_sec = 0;
  u32 tv_nsec = 0;

  static constexpr Timespec zero() { return Timespec{}; }
  static constexpr Timespec max() { return Timespec{0x7FFFFFFFFFFFFFFFll, core::time::NANOS_PER_SEC - 1}; }
  static constexpr Timespec min() { return Timespec{-0x7FFFFFFFFFFFFFFFll - 1, 0}; }

  // The clock's current time. A clock that fails panics with the unwrap text,
  // so callers never see an error. Inline: one call into the C library.
  static Timespec now(clockid_t clock) {
    Raw64 ts;
    // Called through the address just tested, which skips the PLT stub.
    int (*read64)(clockid_t, void*) = __clock_gettime64;
    __asm__("" : "+r"(read64));
    int rc = read64 != nullptr ? read64(clock, &ts) : clock_gettime32(clock, &ts);
    if (__builtin_expect(rc == -1 || static_cast<u32>(ts.tv_nsec) >= core::time::NANOS_PER_SEC, 0))
      clock_read_failed(rc);
    return Timespec{ts.tv_sec, static_cast<u32>(ts.tv_nsec)};
  }
  // The parts of now() that are not inline, exported because now() is
  // inline in headers that code outside the library includes. Raw64 is the
  // C library's 64-bit time value on this target; clock_gettime32 is the
  // original entry point, whose 32-bit seconds it sign-extends into one.
  struct Raw64 {
    i64 tv_sec;
    i32 tv_nsec;
    i32 padding;
  };
  VESK_EXPORT static int clock_gettime32(clockid_t clock, Raw64* out);
  // The unwrap panic of a failed read: the error number (rc == -1) or the
  // invalid timestamp.
  [[noreturn]] [[gnu::cold]] VESK_EXPORT static void clock_read_failed(int rc);

  // self - other: Ok when self >= other, otherwise Err with other - self.
  VESK_EXPORT core::result::Result<Duration, Duration> sub_timespec(const Timespec& other) const;
  VESK_EXPORT core::option::Option<Timespec> checked_add_duration(const Duration& d) const;
  VESK_EXPORT core::option::Option<Timespec> checked_sub_duration(const Duration& d) const;

  friend constexpr bool operator==(const Timespec&, const Timespec&) = default;
  // Seconds first, then nanoseconds.
  friend constexpr ::std::strong_ordering operator<=>(const Timespec&, const Timespec&) = default;
};

static_assert(sizeof(Timespec) == 12);

}  // namespace vesk::std::sys::pal::unix::time
