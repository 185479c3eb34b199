#include "std/src/sys/sync/once/futex.h"

#include "core/src/panicking/panicking.h"

namespace vesk::std::sys::sync::once::futex {

using pal::unix::futex::futex_wait;
using pal::unix::futex::futex_wake_all;

namespace {

[[noreturn]] void poisoned(const core::panic::Location& location) {
  core::panicking::panic("Once instance has previously been poisoned", location);
}

// Publishes the end of a run: the routine's chosen state when it returns, or
// poisoned while a panic passes through.
class CompletionGuard {
 public:
  CompletionGuard(const Once* once, Futex& state) : once_(once), state_(state) {}
  CompletionGuard(const CompletionGuard&) = delete;
  ~CompletionGuard() {
    VESK_HAPPENS_BEFORE(once_);
    if (state_.exchange(set_state_on_drop_to, ::std::memory_order_release) & QUEUED) futex_wake_all(&state_);
  }

  u32 set_state_on_drop_to = POISONED;

 private:
  [[maybe_unused]] const Once* once_;
  Futex& state_;
};

// Sets the queued bit, so that the run's end wakes this thread, and sleeps
// while the word stays as seen. Leaves in `state` the word to look at next:
// the one that made setting the bit fail, or the one after the sleep.
void queue_and_sleep(Futex& word, u32& state) {
  if (!(state & QUEUED)) {
    if (!word.compare_exchange_weak(state, state | QUEUED, ::std::memory_order_acquire,
                                    ::std::memory_order_acquire))
      return;
    state |= QUEUED;
  }
  futex_wait(&word, state, core::option::None);
  state = word.load(::std::memory_order_acquire);
}

}  // namespace

void Once::call(bool ignore_poisoning, OnceRoutine routine, const core::panic::Location& location) {
  u32 state = state_.load(::std::memory_order_acquire);
  for (;;) {
    switch (state & STATE_MASK) {
      case POISONED:
        if (!ignore_poisoning) poisoned(location);
        [[fallthrough]];
      case INCOMPLETE: {
        u32 next = (state & QUEUED) | RUNNING;
        if (!state_.compare_exchange_weak(state, next, ::std::memory_order_acquire,
                                          ::std::memory_order_acquire))
          continue;
        VESK_HAPPENS_AFTER(this);
        CompletionGuard guard(this, state_);
        OnceState once_state((state & STATE_MASK) == POISONED);
        routine.call(routine.data, once_state);
        guard.set_state_on_drop_to = once_state.set_state_to();
        return;
      }
      case RUNNING:
        queue_and_sleep(state_, state);
        continue;
      default:  // complete
        VESK_HAPPENS_AFTER(this);
        return;
    }
  }
}

void Once::wait(bool ignore_poisoning, const core::panic::Location& location) {
  u32 state = state_.load(::std::memory_order_acquire);
  for (;;) {
    if ((state & STATE_MASK) == COMPLETE) {
      VESK_HAPPENS_AFTER(this);
      return;
    }
    if ((state & STATE_MASK) == POISONED && !ignore_poisoning) poisoned(location);
    queue_and_sleep(state_, state);
  }
}

}  // namespace vesk::std::sys::sync::once::futex
