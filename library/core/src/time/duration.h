// Duration: a span of time as whole seconds and nanoseconds below 10^9.
//
// Construction, accessors and arithmetic are inline: callers compile them.
// Only the carrying constructor and the float conversions are calls into the
// library. Arithmetic comes in checked forms (None on overflow), saturating
// forms, and operators that panic on overflow.
#pragma once

#include <compare>

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/num/int128.h"
#include "core/src/option/option.h"
#include "core/src/panic/location.h"
#include "core/src/panicking/panicking.h"
#include "core/src/primitive.h"
#include "core/src/result/result.h"
#include "core/src/time/try_from_float_secs_error.h"

namespace vesk::core::time {

inline constexpr u32 NANOS_PER_SEC = 1000000000;
inline constexpr u32 NANOS_PER_MILLI = 1000000;
inline constexpr u32 NANOS_PER_MICRO = 1000;

namespace detail {
// Where the panicking operators report from: they are compiled into callers,
// but the failed check belongs to the library.
inline constexpr panic::Location ADD_LOCATION{"library/core/src/time.vk", 1140, 31};
inline constexpr panic::Location SUB_LOCATION{"library/core/src/time.vk", 1161, 31};
inline constexpr panic::Location MUL_LOCATION{"library/core/src/time.vk", 1182, 31};
inline constexpr panic::Location DIV_LOCATION{"library/core/src/time.vk", 1210, 31};
}  // namespace detail

class VESK_EXPORT Duration {
 public:
  constexpr Duration() = default;
  // Nanoseconds of 10^9 or more carry into the seconds; overflowing the
  // seconds panics with "overflow in Duration::new".
  static Duration new_(u64 secs, u32 nanos);
  static constexpr Duration from_secs(u64 secs) { return Duration(secs, 0); }
  static constexpr Duration from_millis(u64 ms) {
    return Duration(ms / 1000, static_cast<u32>(ms % 1000) * NANOS_PER_MILLI);
  }
  static constexpr Duration from_micros(u64 us) {
    return Duration(us / 1000000, static_cast<u32>(us % 1000000) * NANOS_PER_MICRO);
  }
  static constexpr Duration from_nanos(u64 ns) {
    return Duration(ns / NANOS_PER_SEC, static_cast<u32>(ns % NANOS_PER_SEC));
  }
  static constexpr Duration max() { return Duration(~u64{0}, NANOS_PER_SEC - 1); }
  static constexpr Duration zero() { return Duration(); }

  // The exact value of the float, rounded to the nearest nanosecond (ties to
  // even). Below zero (minus zero is zero) is Negative; NaN, infinities and
  // anything that rounds to 2^64 seconds or more are OverflowOrNan. Values
  // under half a nanosecond, subnormals included, are zero.
  static result::Result<Duration, TryFromFloatSecsError> try_from_secs_f64(double secs);
  static result::Result<Duration, TryFromFloatSecsError> try_from_secs_f32(float secs);
  // The same, panicking with the error's text.
  static Duration from_secs_f64(double secs);
  static Duration from_secs_f32(float secs);

  constexpr u64 as_secs() const { return secs_; }
  constexpr u32 subsec_nanos() const { return nanos_; }
  constexpr u32 subsec_micros() const { return nanos_ / NANOS_PER_MICRO; }
  constexpr u32 subsec_millis() const { return nanos_ / NANOS_PER_MILLI; }
  constexpr bool is_zero() const { return secs_ == 0 && nanos_ == 0; }

  // The whole span in one unit, truncated.
  constexpr num::u128 as_millis() const {
    return num::u128::mul_64x64(secs_, 1000) + num::u128(nanos_ / NANOS_PER_MILLI);
  }
  constexpr num::u128 as_micros() const {
    return num::u128::mul_64x64(secs_, 1000000) + num::u128(nanos_ / NANOS_PER_MICRO);
  }
  constexpr num::u128 as_nanos() const {
    return num::u128::mul_64x64(secs_, NANOS_PER_SEC) + num::u128(nanos_);
  }

  constexpr double as_secs_f64() const {
    return static_cast<double>(secs_) + static_cast<double>(nanos_) / static_cast<double>(NANOS_PER_SEC);
  }
  constexpr float as_secs_f32() const {
    return static_cast<float>(secs_) + static_cast<float>(nanos_) / static_cast<float>(NANOS_PER_SEC);
  }
  constexpr double as_millis_f64() const {
    return static_cast<double>(secs_) * 1000.0 +
           static_cast<double>(nanos_) / static_cast<double>(NANOS_PER_MILLI);
  }
  constexpr float as_millis_f32() const {
    return static_cast<float>(secs_) * 1000.0f +
           static_cast<float>(nanos_) / static_cast<float>(NANOS_PER_MILLI);
  }

  constexpr option::Option<Duration> checked_add(Duration rhs) const {
    u64 secs;
    if (__builtin_add_overflow(secs_, rhs.secs_, &secs)) return option::None;
    u32 nanos = nanos_ + rhs.nanos_;
    if (nanos >= NANOS_PER_SEC) {
      nanos -= NANOS_PER_SEC;
      if (__builtin_add_overflow(secs, u64{1}, &secs)) return option::None;
    }
    return Duration(secs, nanos);
  }
  constexpr option::Option<Duration> checked_sub(Duration rhs) const {
    u64 secs;
    if (__builtin_sub_overflow(secs_, rhs.secs_, &secs)) return option::None;
    u32 nanos = nanos_;
    if (nanos < rhs.nanos_) {
      if (__builtin_sub_overflow(secs, u64{1}, &secs)) return option::None;
      nanos += NANOS_PER_SEC;
    }
    return Duration(secs, nanos - rhs.nanos_);
  }
  constexpr option::Option<Duration> checked_mul(u32 rhs) const {
    // At most (10^9 - 1) * (2^32 - 1) nanoseconds: fits 64 bits.
    u64 total_nanos = static_cast<u64>(nanos_) * rhs;
    u64 secs;
    if (__builtin_mul_overflow(secs_, static_cast<u64>(rhs), &secs) ||
        __builtin_add_overflow(secs, total_nanos / NANOS_PER_SEC, &secs))
      return option::None;
    return Duration(secs, static_cast<u32>(total_nanos % NANOS_PER_SEC));
  }
  // Truncated toward zero, exactly: the seconds left over are divided
  // together with the nanoseconds.
  constexpr option::Option<Duration> checked_div(u32 rhs) const {
    if (rhs == 0) return option::None;
    u64 secs = secs_ / rhs;
    u64 carry = secs_ - secs * rhs;  // below rhs, so carry * 10^9 + nanos fits
    return Duration(secs, static_cast<u32>((carry * NANOS_PER_SEC + nanos_) / rhs));
  }

  constexpr Duration saturating_add(Duration rhs) const { return checked_add(rhs).unwrap_or(max()); }
  constexpr Duration saturating_sub(Duration rhs) const { return checked_sub(rhs).unwrap_or(zero()); }
  constexpr Duration saturating_mul(u32 rhs) const { return checked_mul(rhs).unwrap_or(max()); }
  constexpr Duration abs_diff(Duration other) const {
    return *this < other ? other.checked_sub(*this).value() : checked_sub(other).value();
  }

  // Through the float conversions, so a result that is negative or too big
  // panics with their texts.
  Duration mul_f64(double rhs) const { return from_secs_f64(rhs * as_secs_f64()); }
  Duration mul_f32(float rhs) const { return from_secs_f32(rhs * as_secs_f32()); }
  Duration div_f64(double rhs) const { return from_secs_f64(as_secs_f64() / rhs); }
  Duration div_f32(float rhs) const { return from_secs_f32(as_secs_f32() / rhs); }
  // The ratio of the two spans, in nanoseconds so that neither is rounded
  // to seconds first.
  constexpr double div_duration_f64(Duration rhs) const { return total_nanos_f64() / rhs.total_nanos_f64(); }
  constexpr float div_duration_f32(Duration rhs) const {
    return static_cast<float>(total_nanos_f64() / rhs.total_nanos_f64());
  }

  // Panic "overflow when adding durations", "overflow when subtracting
  // durations", "overflow when multiplying duration by scalar" and "divide by
  // zero error when dividing duration by scalar".
  friend constexpr Duration operator+(Duration a, Duration b) {
    option::Option<Duration> r = a.checked_add(b);
    if (r.is_none()) panicking::panic("overflow when adding durations", detail::ADD_LOCATION);
    return r.value();
  }
  friend constexpr Duration operator-(Duration a, Duration b) {
    option::Option<Duration> r = a.checked_sub(b);
    if (r.is_none()) panicking::panic("overflow when subtracting durations", detail::SUB_LOCATION);
    return r.value();
  }
  friend constexpr Duration operator*(Duration a, u32 b) {
    option::Option<Duration> r = a.checked_mul(b);
    if (r.is_none()) panicking::panic("overflow when multiplying duration by scalar", detail::MUL_LOCATION);
    return r.value();
  }
  friend constexpr Duration operator*(u32 a, Duration b) { return b * a; }
  friend constexpr Duration operator/(Duration a, u32 b) {
    option::Option<Duration> r = a.checked_div(b);
    if (r.is_none())
      panicking::panic("divide by zero error when dividing duration by scalar", detail::DIV_LOCATION);
    return r.value();
  }
  constexpr Duration& operator+=(Duration rhs) { return *this = *this + rhs; }
  constexpr Duration& operator-=(Duration rhs) { return *this = *this - rhs; }
  constexpr Duration& operator*=(u32 rhs) { return *this = *this * rhs; }
  constexpr Duration& operator/=(u32 rhs) { return *this = *this / rhs; }

  // Seconds first, then nanoseconds.
  friend constexpr bool operator==(const Duration&, const Duration&) = default;
  friend constexpr ::std::strong_ordering operator<=>(const Duration&, const Duration&) = default;

  // Hidden although the class is exported: each object that reads them
  // without optimisation keeps its own copy instead of a unique symbol.
  [[gnu::visibility("hidden")]] static const Duration ZERO;
  [[gnu::visibility("hidden")]] static const Duration MAX;
  [[gnu::visibility("hidden")]] static const Duration SECOND;
  [[gnu::visibility("hidden")]] static const Duration MILLISECOND;
  [[gnu::visibility("hidden")]] static const Duration MICROSECOND;
  [[gnu::visibility("hidden")]] static const Duration NANOSECOND;

 private:
  constexpr Duration(u64 secs, u32 nanos) : secs_(secs), nanos_(nanos) {}
  constexpr double total_nanos_f64() const {
    return static_cast<double>(secs_) * static_cast<double>(NANOS_PER_SEC) + static_cast<double>(nanos_);
  }

  u64 secs_ = 0;
  u32 nanos_ = 0;
};

inline constexpr Duration Duration::ZERO = Duration::zero();
inline constexpr Duration Duration::MAX = Duration::max();
inline constexpr Duration Duration::SECOND = Duration::from_secs(1);
inline constexpr Duration Duration::MILLISECOND = Duration::from_millis(1);
inline constexpr Duration Duration::MICROSECOND = Duration::from_micros(1);
inline constexpr Duration Duration::NANOSECOND = Duration::from_nanos(1);

static_assert(sizeof(Duration) == 12);  // u64 aligns to 4 in structs on i386

}  // namespace vesk::core::time

namespace vesk::core::fmt {
// "1.5s", "1.5ms", "1.5µs", "999ns": the largest unit that leaves a non-zero
// integer part, with the precision as the number of fraction digits (rounded
// half to even), padded to the width (default alignment left).
template <>
struct Debug<time::Duration> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const time::Duration& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
