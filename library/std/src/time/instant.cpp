/*
 * Wraps the platform's monotonic reading and does its arithmetic on top of checked operations.
 * Those return None on failure; the other methods turn None into zero for a difference between
 * readings, or into a panic for + and - with a Duration.
 */
#include "std/src/time/instant.h"

#include "core/src/ops/try_trait.h"
#include "std/src/sys/time/unix_debug.h"

namespace vesk::std::time {

using core::option::None;
using core::option::Option;

Instant Instant::now() { return Instant(sys::time::unix::Instant::now()); }

Duration Instant::duration_since(Instant earlier) const { return saturating_duration_since(earlier); }

Duration Instant::saturating_duration_since(Instant earlier) const {
  // With this at 3 s and earlier at 5 s, the checked form gives None and the result is zero.
  return checked_duration_since(earlier).unwrap_or(Duration::zero());
}

Option<Duration> Instant::checked_duration_since(Instant earlier) const {
  return inner_.checked_sub_instant(earlier.inner_);
}

// Picks the Instant overload of -, which saturates.
Duration Instant::elapsed() const { return now() - *this; }

Option<Instant> Instant::checked_add(Duration d) const {
  // VESK_TRY returns None from this method when the inner addition fails, so no Instant is built
  // from an overflow.
  return Instant(VESK_TRY(inner_.checked_add_duration(d)));
}

Option<Instant> Instant::checked_sub(Duration d) const {
  return Instant(VESK_TRY(inner_.checked_sub_duration(d)));
}

Instant Instant::operator+(Duration d) const {
  // The panic reports this fixed location, not the caller's.
  static constexpr core::panic::Location location{"library/std/src/time.vk", 421, 14};
  return checked_add(d).expect("overflow when adding duration to instant", location);
}

Instant Instant::operator-(Duration d) const {
  static constexpr core::panic::Location location{"library/std/src/time.vk", 440, 14};
  return checked_sub(d).expect("overflow when subtracting duration from instant", location);
}

Duration Instant::operator-(Instant earlier) const { return duration_since(earlier); }

}  // namespace vesk::std::time

namespace vesk::core::fmt {

Result Debug<std::time::Instant>::fmt(const void* value, Formatter* f) {
  const std::time::Instant& self = *static_cast<const std::time::Instant*>(value);
  return Debug<std::sys::time::unix::Instant>::fmt(self.as_inner(), *f);
}

}  // namespace vesk::core::fmt
