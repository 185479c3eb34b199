// The futex mutex: its word through uncontended and contended use, mutual
// exclusion under real contention, and the public mutex types on top of it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/poison/mutex.h"
#include "std/src/sys/sync/mutex/futex.h"
#include "support/text.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

using RawMutex = vesk::std::sys::sync::Mutex;

TEST(FutexMutex, WordStates) {
  constinit static RawMutex m;
  EXPECT_EQ(m.word().load(), 0u);
  m.lock();
  EXPECT_EQ(m.word().load(), 1u);
  EXPECT_FALSE(m.try_lock());
  m.unlock();
  EXPECT_EQ(m.word().load(), 0u);
  EXPECT_TRUE(m.try_lock());
  m.unlock();
}

TEST(FutexMutex, ABlockedLockerMarksTheWordContended) {
  RawMutex m;
  m.lock();
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    m.lock();
    got = true;
    m.unlock();
  });
  // The waiter spins a little, then marks the word 2 and sleeps.
  ASSERT_TRUE(eventually([&] { return m.word().load() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(got.load());
  m.unlock();
  waiter.join();
  EXPECT_TRUE(got.load());
  // The waiter took it marked contended; its own unlock cleared the word.
  EXPECT_EQ(m.word().load(), 0u);
}

TEST(FutexMutex, ContendedCounterLosesNoIncrement) {
  RawMutex m;
  long counter = 0;  // plain: only the mutex orders the accesses
  constexpr int kThreads = 4, kIncrements = 100000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kIncrements; ++i) {
        m.lock();
        ++counter;
        m.unlock();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, long{kThreads} * kIncrements);
  EXPECT_EQ(m.word().load(), 0u);
}

TEST(PoisonMutex, LocksAndTryLocks) {
  vesk::std::sync::Mutex<int> m(7);
  {
    auto guard = m.lock();
    ASSERT_TRUE(guard.is_ok());
    *guard.value() += 1;
    auto busy = m.try_lock();
    ASSERT_TRUE(busy.is_err());
    EXPECT_TRUE(busy.error().is_would_block());
    EXPECT_EQ(formatted<"{}">(busy.error()), "try_lock failed because the operation would block");
    EXPECT_EQ(formatted<"{:?}">(busy.error()), "WouldBlock");
  }
  auto again = m.try_lock();
  ASSERT_TRUE(again.is_ok());
  EXPECT_EQ(*again.value(), 8);
  EXPECT_FALSE(m.is_poisoned());
}

// A guard dropped while its thread unwinds poisons the mutex; later lockers
// still get the lock, wrapped in the poison error, until the flag is cleared.
TEST(PoisonMutex, GuardDroppedWhilePanickingPoisons) {
  vesk::std::sync::Mutex<int> m(1);
  {
    auto guard = m.lock();
    SimulatedPanic unwinding;
    auto moved = static_cast<decltype(guard)&&>(guard).value();
  }
  EXPECT_TRUE(m.is_poisoned());
  {
    auto result = m.lock();
    ASSERT_TRUE(result.is_err());
    EXPECT_EQ(formatted<"{}">(result.error()), "poisoned lock: another task failed inside");
    EXPECT_EQ(formatted<"{:?}">(result.error()), "PoisonError { .. }");
    auto& guard = result.error().get_mut();
    EXPECT_EQ(*guard, 1);
  }
  {
    auto result = m.try_lock();
    ASSERT_TRUE(result.is_err());
    EXPECT_FALSE(result.error().is_would_block());
    EXPECT_EQ(formatted<"{:?}">(result.error()), "Poisoned(..)");
    EXPECT_EQ(formatted<"{}">(result.error()), "poisoned lock: another task failed inside");
  }
  m.clear_poison();
  EXPECT_TRUE(m.lock().is_ok());
}

// A thread that was already panicking when it locked does not poison.
TEST(PoisonMutex, LockTakenWhilePanickingDoesNotPoison) {
  vesk::std::sync::Mutex<int> m(1);
  {
    SimulatedPanic unwinding;
    auto guard = m.lock();
  }
  EXPECT_FALSE(m.is_poisoned());
}

TEST(PoisonMutex, RealPanicPoisons) {
  GTEST_SKIP() << "pending: panics cannot unwind yet, so a panicking holder aborts the process";
}

TEST(NonpoisonMutex, LockTryLockAndTexts) {
  vesk::std::sync::nonpoison::Mutex<int> m(3);
  {
    auto guard = m.lock();
    *guard = 4;
    auto busy = m.try_lock();
    ASSERT_TRUE(busy.is_err());
    EXPECT_EQ(formatted<"{}">(busy.error()), "try_lock failed because the operation would block");
    EXPECT_EQ(formatted<"{:?}">(busy.error()), "WouldBlock");
  }
  {
    // A panic under a non-poisoning lock leaves nothing behind.
    auto guard = m.lock();
    SimulatedPanic unwinding;
  }
  auto guard = m.try_lock();
  ASSERT_TRUE(guard.is_ok());
  EXPECT_EQ(*guard.value(), 4);
}

}  // namespace
}  // namespace vesk_test
