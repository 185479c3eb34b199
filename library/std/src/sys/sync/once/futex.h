// The futex one-time cell: the low two bits of the word are the state
// (3 incomplete, 2 poisoned, 1 running, 0 complete) and bit 2 says that
// threads sleep on the word. A new cell is incomplete and needs no set-up.
#pragma once

#include "core/src/export.h"
#include "core/src/panic/location.h"
#include "std/src/sys/pal/unix/futex.h"
#include "std/src/sys/sync/annotate.h"

namespace vesk::std::sys::sync::once::futex {

using pal::unix::futex::Futex;

inline constexpr u32 COMPLETE = 0;
inline constexpr u32 RUNNING = 1;
inline constexpr u32 POISONED = 2;
inline constexpr u32 INCOMPLETE = 3;
inline constexpr u32 QUEUED = 4;
inline constexpr u32 STATE_MASK = 3;

// What the routine sees: whether the cell was poisoned when this run began,
// and the state to store when it returns (complete unless it asks for a
// retry by poisoning).
class OnceState {
 public:
  constexpr explicit OnceState(bool poisoned) : poisoned_(poisoned) {}
  bool is_poisoned() const { return poisoned_; }
  void poison() { set_state_to_ = POISONED; }
  u32 set_state_to() const { return set_state_to_; }

 private:
  bool poisoned_;
  u32 set_state_to_ = COMPLETE;
};

// The routine, without its type: called at most once per `call`.
struct OnceRoutine {
  void* data;
  void (*call)(void* data, OnceState& state);
};

class Once {
 public:
  constexpr Once() = default;
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  bool is_completed() const {
    bool done = state_.load(::std::memory_order_acquire) == COMPLETE;
    if (done) VESK_HAPPENS_AFTER(this);
    return done;
  }

  // Runs `routine` unless the cell is complete, or waits for the thread that
  // runs it. A poisoned cell panics "Once instance has previously been
  // poisoned" at `location` unless poisoning is ignored; a routine that
  // panics leaves the cell poisoned.
  VESK_EXPORT void call(bool ignore_poisoning, OnceRoutine routine, const core::panic::Location& location);
  // Waits until the cell is complete, with the same poisoning rule.
  VESK_EXPORT void wait(bool ignore_poisoning, const core::panic::Location& location);

  // Back to incomplete, for an owner with exclusive access.
  void reset() { state_.store(INCOMPLETE, ::std::memory_order_relaxed); }

  // The raw word, for the tests.
  u32 word() const { return state_.load(::std::memory_order_relaxed); }

 private:
  Futex state_{INCOMPLETE};
};

static_assert(sizeof(Once) == 4);

}  // namespace vesk::std::sys::sync::once::futex

namespace vesk::std::sys::sync {
using Once = once::futex::Once;
}  // namespace vesk::std::sys::sync
