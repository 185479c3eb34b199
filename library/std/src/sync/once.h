// Once: runs one initialisation routine exactly once, whatever the number of
// threads asking. Usable as a constinit static; after completion every call
// is a single load and test.
#pragma once

#include <type_traits>

#include "core/src/fmt/traits.h"
#include "core/src/panic/location.h"
#include "std/src/sys/sync/once/futex.h"

namespace vesk::std::sync::once {

// The state of a run, as the routine of `call_once_force` sees it.
class OnceState {
 public:
  explicit OnceState(sys::sync::once::futex::OnceState& inner) : inner_(inner) {}
  // Whether the Once was poisoned when this run began.
  bool is_poisoned() const { return inner_.is_poisoned(); }
  // Leaves the Once poisoned after a normal return, so that the next
  // forced call runs again.
  void poison() const { inner_.poison(); }

 private:
  sys::sync::once::futex::OnceState& inner_;
};

// The state of a Once seen with no other thread using it.
enum class ExclusiveState : u8 { Incomplete, Poisoned, Complete };

class Once {
 public:
  constexpr Once() = default;
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  // Runs `f` if no call has completed; panics "Once instance has previously
  // been poisoned" if an earlier routine panicked.
  // (The caller's position is taken in its cheap form, so that the completed
  // case is one load and test.)
  template <class F>
  void call_once(F&& f, core::panic::CallerSite site = core::panic::CallerSite::current()) {
    if (inner_.is_completed()) return;
    auto routine = [&](sys::sync::once::futex::OnceState&) { static_cast<F&&>(f)(); };
    call_slow(false, routine, site);
  }

  // Like call_once, but also runs over a poisoned Once; `f` gets the state.
  template <class F>
  void call_once_force(F&& f, core::panic::CallerSite site = core::panic::CallerSite::current()) {
    if (inner_.is_completed()) return;
    auto routine = [&](sys::sync::once::futex::OnceState& state) { static_cast<F&&>(f)(OnceState(state)); };
    call_slow(true, routine, site);
  }

  bool is_completed() const { return inner_.is_completed(); }

  // Blocks until a call has completed; panics if the Once is poisoned.
  void wait(core::panic::CallerSite site = core::panic::CallerSite::current()) {
    if (!inner_.is_completed()) inner_.wait(false, core::panic::at(site));
  }
  // Blocks until a call has completed, waiting out poisoning.
  void wait_force(core::panic::CallerSite site = core::panic::CallerSite::current()) {
    if (!inner_.is_completed()) inner_.wait(true, core::panic::at(site));
  }

  // For owners with exclusive access (destructors, take): no other thread
  // can be running a routine.
  ExclusiveState state() const {
    switch (inner_.word() & sys::sync::once::futex::STATE_MASK) {
      case sys::sync::once::futex::COMPLETE:
        return ExclusiveState::Complete;
      case sys::sync::once::futex::POISONED:
        return ExclusiveState::Poisoned;
      default:
        return ExclusiveState::Incomplete;
    }
  }
  // Puts an exclusively owned Once back to incomplete.
  void reset() { inner_.reset(); }

 private:
  template <class R>
  __attribute__((noinline)) void call_slow(bool ignore_poisoning, R& routine, core::panic::CallerSite site) {
    sys::sync::once::futex::OnceRoutine erased{
        &routine,
        [](void* data, sys::sync::once::futex::OnceState& state) { (*static_cast<R*>(data))(state); }};
    inner_.call(ignore_poisoning, erased, core::panic::at(site));
  }

  sys::sync::Once inner_;
};

static_assert(sizeof(Once) == 4);

}  // namespace vesk::std::sync::once

namespace vesk::std::sync {
using once::Once;
using once::OnceState;
}  // namespace vesk::std::sync

namespace vesk::core::fmt {
// "Once { .. }"
template <>
struct Debug<std::sync::Once> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::Once& self, Formatter& f) { return fmt(&self, &f); }
};
// OnceState { poisoned: .. }
template <>
struct Debug<std::sync::OnceState> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::OnceState& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
