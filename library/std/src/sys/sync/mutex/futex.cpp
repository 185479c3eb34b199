#include "std/src/sys/sync/mutex/futex.h"

#include "std/src/sys/sync/spin.h"

namespace vesk::std::sys::sync::mutex::futex {

using pal::unix::futex::futex_wait;
using pal::unix::futex::futex_wake;

// While locked without sleepers the holder is expected to finish soon.
u32 Mutex::spin() {
  return spin_until(futex_, [](u32 state) { return state == LOCKED; });
}

__attribute__((noinline)) void Mutex::lock_contended() {
  u32 state = spin();
  if (state == UNLOCKED) {
    u32 expected = UNLOCKED;
    if (futex_.compare_exchange_strong(expected, LOCKED, ::std::memory_order_acquire,
                                       ::std::memory_order_relaxed))
      return;
    state = expected;
  }
  for (;;) {
    // Marking the word contended before sleeping makes the holder's unlock
    // wake us. Taking the lock this way leaves it marked contended, which at
    // worst costs one wake call that nobody needed.
    if (state != CONTENDED && futex_.exchange(CONTENDED, ::std::memory_order_acquire) == UNLOCKED) return;
    futex_wait(&futex_, CONTENDED, core::option::None);
    state = spin();
  }
}

__attribute__((noinline)) void Mutex::wake() { futex_wake(&futex_); }

}  // namespace vesk::std::sys::sync::mutex::futex
