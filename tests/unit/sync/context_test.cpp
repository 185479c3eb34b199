// The channel waiting context: one selection wins, waits end when selected
// or at the deadline, packets are handed over, and each thread reuses its
// cached context.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "std/src/sync/mpmc/context.h"
#include "std/src/sync/mpmc/waker.h"
#include "std/src/sys/sync/annotate.h"
#include "std/src/thread/current/current.h"

namespace vesk_test {
namespace {

using vesk::core::option::None;
using vesk::core::option::Some;
using vesk::core::time::Duration;
using vesk::std::sync::mpmc::context::Context;
using vesk::std::sync::mpmc::select::Selected;
using vesk::std::time::Instant;

TEST(MpmcContext, FirstSelectionWins) {
  Context cx = Context::new_();
  EXPECT_TRUE(cx.selected().is_waiting());
  EXPECT_TRUE(cx.try_select(Selected::operation(0x1000)).is_ok());
  auto lost = cx.try_select(Selected::aborted());
  ASSERT_TRUE(lost.is_err());
  EXPECT_EQ(lost.error(), Selected::operation(0x1000));
  // Selected already: the wait returns at once.
  EXPECT_EQ(cx.wait_until(None), Selected::operation(0x1000));
  cx.reset();
  EXPECT_TRUE(cx.selected().is_waiting());
}

TEST(MpmcContext, DeadlineAborts) {
  Context cx = Context::new_();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(cx.wait_until(Some(Instant::now() + Duration::from_millis(20))), Selected::aborted());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  // A deadline in the past aborts without parking.
  cx.reset();
  EXPECT_EQ(cx.wait_until(Some(Instant::now())), Selected::aborted());
}

TEST(MpmcContext, AnotherThreadSelectsWakesAndHandsOverAPacket) {
  std::atomic<Context*> shared{nullptr};
  int payload = 42;
  std::thread waker([&] {
    while (shared.load() == nullptr) std::this_thread::yield();
    VESK_HAPPENS_AFTER(&shared);  // (for valgrind: the publication orders the context's set-up)
    Context cx = *shared.load();  // a waker's own reference
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(cx.try_select(Selected::operation(0x2000)).is_ok());
    cx.store_packet(&payload);
    cx.unpark();
  });
  Context::with([&](const Context& cx) {
    EXPECT_EQ(cx.thread_id(), vesk::std::sync::mpmc::waker::current_thread_id());
    EXPECT_EQ(cx.thread().id(), vesk::std::thread::current::thread_id_of_current());
    VESK_HAPPENS_BEFORE(&shared);
    shared = const_cast<Context*>(&cx);
    EXPECT_EQ(cx.wait_until(None), Selected::operation(0x2000));
    EXPECT_EQ(cx.wait_packet(), &payload);
    return 0;
  });
  waker.join();
}

TEST(MpmcContext, CachedPerThreadAndResetOnReuse) {
  const void* first = nullptr;
  Context::with([&](const Context& cx) {
    first = &cx.thread();
    (void)cx.try_select(Selected::disconnected());
    // Nested use gets a separate context: the cached one is taken.
    Context::with([&](const Context& inner) { EXPECT_NE(&inner.thread(), first); });
  });
  Context::with([&](const Context& cx) {
    EXPECT_EQ(&cx.thread(), first);
    EXPECT_TRUE(cx.selected().is_waiting());
  });
  // Another thread has its own identity.
  vesk::usize here = vesk::std::sync::mpmc::waker::current_thread_id(), there = 0;
  std::thread([&] { Context::with([&](const Context& cx) { there = cx.thread_id(); }); }).join();
  EXPECT_NE(here, there);
}

}  // namespace
}  // namespace vesk_test
