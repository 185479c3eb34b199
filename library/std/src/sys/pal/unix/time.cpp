/*
 * Does checked arithmetic on pairs of seconds and nanoseconds and holds the out-of-line half of
 * the clock read. Nanoseconds are kept below 10^9 by carrying or borrowing one second, and a sum
 * or difference outside signed 64-bit seconds gives none. now() calls clock_gettime32 when the
 * 64-bit read is absent, and clock_read_failed when the read it used fails or yields nanoseconds
 * out of range.
 */
#include "std/src/sys/pal/unix/time.h"

#include "core/src/result/unwrap_failed.h"
#include "std/src/io/error/error.h"
#include "std/src/io/error/predefined.h"

// The C library's original clock read (its 32-bit-seconds entry point).
extern "C" int vesk_clock_gettime32(clockid_t, void*) __asm__("clock_gettime");

namespace vesk::std::sys::pal::unix::time {

using core::option::None;
using core::option::Option;
using core::option::Some;
using core::result::Err;
using core::result::Ok;

int Timespec::clock_gettime32(clockid_t clock, Raw64* out) {
  struct {
    i32 tv_sec;
    i32 tv_nsec;
  } ts;
  int rc = vesk_clock_gettime32(clock, &ts);
  // On failure *out stays unwritten; now() tests rc == -1 before it looks at the nanoseconds.
  if (rc == 0) *out = Raw64{ts.tv_sec, ts.tv_nsec, 0};
  return rc;
}

void Timespec::clock_read_failed(int rc) {
  // errno is still the read's: nothing ran between it and this call.
  using ::vesk::std::io::error::Error;
  // Any rc but -1 got here because of out-of-range nanoseconds, so errno would say nothing about
  // it.
  Error error = rc == -1 ? Error::from_current_errno() : Error(::vesk::std::io::error::INVALID_TIMESTAMP);
  static constexpr core::panic::Location location{"library/std/src/sys/pal/unix/time.vk", 150, 54};
  core::result::unwrap_failed("called `Result::unwrap()` on an `Err` value", core::fmt::as_dyn_debug(error),
                              location);
}

core::result::Result<Duration, Duration> Timespec::sub_timespec(const Timespec& other) const {
  if (*this < other) {
    // With the operands swapped the first is the larger, so this call takes the Ok path and the
    // recursion is one level deep.
    auto reverse = other.sub_timespec(*this);
    return Err(reverse.value());
  }
  u64 secs;
  u32 nanos;
  if (tv_nsec >= other.tv_nsec) {
    // Unsigned subtraction wraps, so negative seconds work too: 5 minus -3 gives 8.
    secs = static_cast<u64>(tv_sec) - static_cast<u64>(other.tv_sec);
    nanos = tv_nsec - other.tv_nsec;
  } else {
    // Borrows one second: 5 s 100 ns minus 3 s 200 ns gives 1 s 999999900 ns.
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
    // From -10 s, adding 2^63 + 5 s gives 2^63 - 5, which fits; from -1 s the sum is 2^63 + 4,
    // which reads as negative and gives none.
    if (tv_sec >= 0 || static_cast<i64>(sum) < 0) return None;
    secs = static_cast<i64>(sum);
  } else if (__builtin_add_overflow(tv_sec, static_cast<i64>(d.as_secs()), &secs)) {
    return None;
  }
  u32 nanos = tv_nsec + d.subsec_nanos();
  // Both parts are below 10^9, so their sum fits u32 and one carry is enough.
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
    // The mirror case: only a non-negative start can absorb the excess, and the true difference is
    // then negative, so a non-negative reading means it wrapped.
    if (tv_sec < 0 || static_cast<i64>(diff) >= 0) return None;
    secs = static_cast<i64>(diff);
  } else if (__builtin_sub_overflow(tv_sec, static_cast<i64>(d.as_secs()), &secs)) {
    return None;
  }
  // Signed and wider, so that a needed borrow shows as a negative value.
  i64 nanos = static_cast<i64>(tv_nsec) - d.subsec_nanos();
  if (nanos < 0) {
    nanos += core::time::NANOS_PER_SEC;
    if (__builtin_sub_overflow(secs, i64{1}, &secs)) return None;
  }
  return Some(Timespec{secs, static_cast<u32>(nanos)});
}

}  // namespace vesk::std::sys::pal::unix::time
