// Parking: notifications kept until the next park, timeouts, and a park woken
// from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "std/src/thread/current/current.h"
#include "std/src/thread/functions.h"
#include "std/src/thread/thread.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
using vesk::std::thread::Thread;
namespace thread_ns = vesk::std::thread::thread;

// A notification is a state, not a count: two wakes leave one NOTIFIED, which the first park
// consumes.
TEST(Park, WakeBeforeParkReturnsAtOnceOnce) {
  Thread me = vesk::std::thread::current::current();
  me.wake();
  me.wake();  // collapses into the first
  EXPECT_EQ(me.park_word().load(), thread_ns::NOTIFIED);
  auto start = std::chrono::steady_clock::now();
  me.park();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(me.park_word().load(), thread_ns::EMPTY);
  // The second park blocks until the timeout.
  start = std::chrono::steady_clock::now();
  me.park_timeout(Duration::from_millis(30));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

// An expired park must put the word back to EMPTY itself, as no wake arrives to do so.
TEST(Park, ZeroTimeoutReturnsPromptlyAndLeavesEmpty) {
  Thread me = vesk::std::thread::current::current();
  auto start = std::chrono::steady_clock::now();
  vesk::std::thread::park_timeout(Duration::zero());
  vesk::std::thread::park_timeout_ms(0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(me.park_word().load(), thread_ns::EMPTY);
}

TEST(Park, WokenFromAnotherThread) {
  std::atomic<const vesk::std::thread::thread::Inner*> handle{nullptr};
  std::atomic<bool> flag{false};
  std::thread parker([&] {
    Thread me = vesk::std::thread::current::current();
    // Publishes a bare pointer without a reference. It stays valid because this thread cannot
    // leave its loop until the flag is set, which happens after the other side has cloned the
    // handle.
    handle = me.as_raw();
    // Spurious wake-ups are allowed: park until the flag is seen.
    while (!flag.load()) vesk::std::thread::park();
  });
  while (handle.load() == nullptr) std::this_thread::yield();
  // Takes a reference of its own, so the park word can still be read after the parker has ended.
  Thread other = Thread::clone_from_raw(handle.load());
  while (other.park_word().load() != thread_ns::PARKED) std::this_thread::yield();
  // Set before the wake: in the other order the parker could consume the notification, find the
  // flag still false and park again with nobody left to wake it.
  flag = true;
  other.wake();
  parker.join();
  EXPECT_EQ(other.park_word().load(), thread_ns::EMPTY);
}

// Relies on no notification being pending for this thread, since one would end the park before 25
// ms. Only the lower bound is checked, as scheduling may add any delay.
TEST(Park, TimeoutEndsAParkThatNobodyWakes) {
  auto start = std::chrono::steady_clock::now();
  vesk::std::thread::park_timeout_ms(25);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

}  // namespace
}  // namespace vesk_test
