// The re-entrant lock (recursion, other threads blocking, the count limit)
// and the barrier (leaders, reuse, the trivial sizes).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "std/src/sync/barrier.h"
#include "std/src/sync/reentrant_lock.h"
#include "std/src/thread/current/id.h"
#include "support/text.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

using vesk::std::sync::Barrier;
using vesk::std::sync::ReentrantLock;

TEST(ReentrantLock, Layout) {
  using Lock = ReentrantLock<uint32_t>;
  // By the offsets checked below: an 8-byte owner id at 0, the mutex word at 8, the count at 12
  // and the 4-byte value at 16. That makes 20 bytes, padded to 24 by the alignment of 8.
  static_assert(sizeof(Lock) == 24 && alignof(Lock) == 8);
  Lock lock(0);
  auto base = reinterpret_cast<const char*>(&lock);
  EXPECT_EQ(reinterpret_cast<const char*>(&lock.get_mut()) - base, 16);
  auto guard = lock.lock();
  EXPECT_EQ(*reinterpret_cast<const uint64_t*>(base),
            vesk::std::thread::current::thread_id_of_current().value);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(base + 8), 1u);   // the mutex word
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(base + 12), 1u);  // the count
}

TEST(ReentrantLock, ReleasedAfterTheLastOfThreeGuards) {
  ReentrantLock<int> lock(5);
  std::atomic<bool> other_got{false};
  // Declared outside the block because the join must come after the three guards are gone; joining
  // while they live would block for good, as the other thread is waiting in lock().
  std::thread other;
  {
    auto a = lock.lock();
    auto b = lock.lock();
    auto c = lock.try_lock();
    ASSERT_TRUE(c.is_some());
    EXPECT_EQ(lock.raw().lock_count(), 3u);
    EXPECT_EQ(*a + *b + *c.value(), 15);
    other = std::thread([&] {
      EXPECT_TRUE(lock.try_lock().is_none());
      auto g = lock.lock();
      other_got = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(other_got.load());
  }
  other.join();
  EXPECT_TRUE(other_got.load());
  EXPECT_EQ(lock.raw().owner(), 0u);
  EXPECT_EQ(lock.raw().lock_count(), 0u);
}

// The count at its limit: try_lock refuses, lock panics.
TEST(ReentrantLockDeathTest, CountOverflow) {
  ReentrantLock<int> lock(0);
  auto guard = lock.lock();
  // Byte 12 is the count, as the layout test checks. Writing it directly replaces some four
  // billion nested locks; the last line restores 1, matching the one live guard, so that its drop
  // releases the lock.
  auto* count = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(&lock) + 12);
  *count = 0xFFFFFFFF;
  EXPECT_TRUE(lock.try_lock().is_none());
  EXPECT_DEATH((void)lock.lock(), "lock count overflow in reentrant mutex");
  *count = 1;
}

TEST(Barrier, OneLeaderPerGenerationAndReuse) {
  constexpr int kThreads = 3, kRounds = 50;
  Barrier barrier(kThreads);
  std::atomic<int> leaders{0};
  std::atomic<int> arrived{0};
  std::atomic<bool> early{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        // Counted before the wait, so a thread leaving round 0 must see at least 3 arrivals and
        // one leaving round 1 at least 6. Faster threads may already have arrived for the next
        // round, hence a lower bound and not equality.
        ++arrived;
        if (barrier.wait().is_leader()) ++leaders;
        // Nobody leaves a round before all have arrived.
        if (arrived.load() < (round + 1) * kThreads) early = true;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(leaders.load(), kRounds);
  EXPECT_FALSE(early.load());
}

TEST(Barrier, ZeroAndOneThreadsLeadAtOnce) {
  // With size 0 or 1 a single call is enough, so it returns at once as leader; the second wait on
  // one shows that this also holds on reuse.
  Barrier none(0), one(1);
  EXPECT_TRUE(none.wait().is_leader());
  EXPECT_TRUE(one.wait().is_leader());
  EXPECT_TRUE(one.wait().is_leader());
}

TEST(Barrier, Texts) {
  Barrier b(2);
  EXPECT_EQ(formatted<"{:?}">(b), "Barrier { .. }");
  EXPECT_EQ(formatted<"{:?}">(vesk::std::sync::BarrierWaitResult(true)),
            "BarrierWaitResult { is_leader: true }");
}

}  // namespace
}  // namespace vesk_test
