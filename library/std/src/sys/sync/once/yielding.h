// A minimal one-time cell: the first caller runs the routine, concurrent
// callers yield until it has finished, later callers return at once. It has
// no poisoning; a routine that panics leaves it running.
#pragma once

#include <atomic>

#include "core/src/primitive.h"

namespace vesk::std::sys::sync::once::yielding {

class Once {
 public:
  constexpr Once() = default;

  template <class F>
  void call_once(F&& f) {
    if (state_.load(::std::memory_order_acquire) == COMPLETE) return;
    u8 expected = INCOMPLETE;
    if (state_.compare_exchange_strong(expected, RUNNING, ::std::memory_order_acquire)) {
      f();
      state_.store(COMPLETE, ::std::memory_order_release);
      return;
    }
    wait();
  }

 private:
  static constexpr u8 INCOMPLETE = 0;
  static constexpr u8 RUNNING = 1;
  static constexpr u8 COMPLETE = 2;
  void wait();
  ::std::atomic<u8> state_{INCOMPLETE};
};

}  // namespace vesk::std::sys::sync::once::yielding
