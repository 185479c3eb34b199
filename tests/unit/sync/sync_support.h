// Helpers for the lock tests: waiting for another thread to reach a state,
// asking another thread, and pretending that the current thread is unwinding
// from a panic.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "std/src/panicking/panic_count.h"
#include "std/src/panicking/thread_panic_count.h"

namespace vesk_test {

// Polls `condition` for up to ten seconds; true once it holds.
template <class F>
bool eventually(F condition) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return condition();
}

// The result of `f` run on a thread of its own.
template <class F>
bool on_other_thread(F f) {
  bool result = false;
  std::thread([&] { result = f(); }).join();
  return result;
}

// Makes the current thread count as panicking while it lives, as it would
// while a panic unwinds through its frames.
class SimulatedPanic {
 public:
  SimulatedPanic() {
    vesk::std::panicking::panic_count::GLOBAL_PANIC_COUNT.fetch_add(1);
    ++vesk::std::panicking::panic_count::THREAD_PANIC_COUNT.count;
  }
  ~SimulatedPanic() {
    --vesk::std::panicking::panic_count::THREAD_PANIC_COUNT.count;
    vesk::std::panicking::panic_count::GLOBAL_PANIC_COUNT.fetch_sub(1);
  }
};

// Drops `guard` as a thread would that began to panic while holding it: a
// poisoning lock whose guard was taken before the panic ends up poisoned.
template <class G>
void drop_while_panicking(G guard) {
  SimulatedPanic unwinding;
  G dropped(static_cast<G&&>(guard));
}

}  // namespace vesk_test
