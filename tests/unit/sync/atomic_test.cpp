// The library's own atomic type: its layout (what compiled code reads) and
// the operations that the locks and counters use.
#include "core/src/sync/atomic.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vesk_test {
namespace {

using vesk::core::sync::atomic::Atomic;
using vesk::core::sync::atomic::AtomicBool;
using vesk::core::sync::atomic::AtomicPtr;
using vesk::core::sync::atomic::AtomicU32;
using vesk::core::sync::atomic::AtomicU64;

constinit AtomicU64 STATIC_COUNTER{0xFFFF'FFFFull};

TEST(Atomic, CompareExchangeReportsTheValueFound) {
  AtomicU32 a{5};
  uint32_t expected = 4;
  EXPECT_FALSE(a.compare_exchange_strong(expected, 9));
  EXPECT_EQ(expected, 5u);
  EXPECT_TRUE(a.compare_exchange_strong(expected, 9, std::memory_order_acq_rel));
  EXPECT_EQ(a.load(), 9u);
  EXPECT_EQ(a.exchange(1), 9u);
  EXPECT_EQ(a.fetch_or(6), 1u);
  EXPECT_EQ(a.fetch_and(3), 7u);
  EXPECT_EQ(a.fetch_xor(1), 3u);
  EXPECT_EQ(a.fetch_sub(2), 2u);
  EXPECT_EQ(a.load(std::memory_order_relaxed), 0u);

  AtomicBool flag;
  EXPECT_FALSE(flag.exchange(true));
  EXPECT_TRUE(flag.load(std::memory_order_acquire));

  int x = 0, y = 0;
  AtomicPtr<int> p{&x};
  int* old = &y;
  EXPECT_FALSE(p.compare_exchange_weak(old, &y, std::memory_order_release));
  EXPECT_EQ(old, &x);
}

// 64-bit values on a 32-bit target: the carry out of the low word must be
// atomic with it, so four threads adding across the 2^32 boundary lose nothing.
TEST(Atomic, SixtyFourBitAdditionsAreNotTorn) {
  constexpr int kThreads = 4, kAdds = 100000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < kAdds; ++i) {
        uint64_t v = STATIC_COUNTER.load(std::memory_order_relaxed);
        while (!STATIC_COUNTER.compare_exchange_weak(v, v + 3, std::memory_order_relaxed)) {
        }
        STATIC_COUNTER.fetch_sub(2, std::memory_order_relaxed);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(STATIC_COUNTER.load(), 0xFFFF'FFFFull + uint64_t{kThreads} * kAdds);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(STATIC_COUNTER.as_ptr()) % 8, 0u);
}

}  // namespace
}  // namespace vesk_test
