// The outcome of a timed condition-variable wait, and the deadline arithmetic
// the predicate forms share.
#pragma once

#include "core/src/fmt/debug_dyn.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/time/duration.h"
#include "std/src/time/instant.h"

namespace vesk::std::sync::condvar {

class WaitTimeoutResult {
 public:
  constexpr explicit WaitTimeoutResult(bool timed_out) : timed_out_(timed_out) {}
  bool timed_out() const { return timed_out_; }

 private:
  bool timed_out_;
};

// What a timed wait that takes the guard hands back: the guard, locked again,
// and whether the wait timed out. `auto [held, result] = ...` takes it apart.
template <class G>
struct WaitTimeout {
  G guard;
  WaitTimeoutResult result;
};

// A deadline on the monotonic clock; none when it lies beyond the clock's
// range, which then never passes.
class Deadline {
 public:
  explicit Deadline(core::time::Duration timeout) : end_(time::Instant::now().checked_add(timeout)) {}
  // The time left, or none once the deadline has passed.
  core::option::Option<core::time::Duration> remaining() const {
    if (end_.is_none()) return core::option::Some(core::time::Duration::max());
    auto left = end_.value().checked_duration_since(time::Instant::now());
    if (left.is_none() || left.value().is_zero()) return core::option::None;
    return left;
  }

 private:
  core::option::Option<time::Instant> end_;
};

// "Condvar { .. }", for both kinds of condition variable.
VESK_EXPORT core::fmt::Result condvar_debug(core::fmt::Formatter& f);

}  // namespace vesk::std::sync::condvar

namespace vesk::std::sync {
using condvar::WaitTimeout;
using condvar::WaitTimeoutResult;
}  // namespace vesk::std::sync

namespace vesk::core::fmt {
// WaitTimeoutResult(true)
template <>
struct Debug<std::sync::WaitTimeoutResult> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::WaitTimeoutResult& self, Formatter& f) { return fmt(&self, &f); }
};
// (guard, WaitTimeoutResult(false)), the guard as its data
template <class G>
struct Debug<std::sync::WaitTimeout<G>> {
  static Result fmt(const std::sync::WaitTimeout<G>& self, Formatter& f) {
    return f.debug_tuple_field2_finish("", as_dyn_debug(self.guard), as_dyn_debug(self.result));
  }
};
}  // namespace vesk::core::fmt
