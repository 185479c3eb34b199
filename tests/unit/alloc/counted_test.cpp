// Rc and Arc: strong and weak counts, the value destroyed with the last
// strong reference and the block freed with the last of all, uniqueness,
// the raw form, the block layout, the overflow trap, and Arc across threads.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "alloc/src/rc/rc.h"
#include "alloc/src/rc_layout.h"
#include "alloc/src/sync/arc.h"
#include "malloc_spy.h"
#include "support/tracked.h"

namespace vesk_test {
namespace {

using vesk::core::alloc::Layout;

struct RcKind {
  template <class T>
  using Ptr = vesk::alloc::rc::Rc<T>;
  static Layout block_layout(Layout value) {
    return vesk::alloc::rc::rc_inner_layout_for_value_layout(value);
  }
};
struct ArcKind {
  template <class T>
  using Ptr = vesk::alloc::sync::Arc<T>;
  static Layout block_layout(Layout value) {
    return vesk::alloc::sync::arcinner_layout_for_value_layout(value);
  }
};
using Kinds = testing::Types<RcKind, ArcKind>;

// The counts sit in the two words before a value of alignment 4 or less.
size_t* counts_of(const void* value) {
  return reinterpret_cast<size_t*>(const_cast<char*>(static_cast<const char*>(value)) - 8);
}

template <class K>
class Counted : public testing::Test {};
TYPED_TEST_SUITE(Counted, Kinds);

TYPED_TEST(Counted, ValueGoesWithTheLastStrongBlockWithTheLastOfAll) {
  using P = typename TypeParam::template Ptr<Tracked>;
  DropLog log;
  MallocSpy spy;
  P a = P::new_(log, 1);
  const void* block = counts_of(a.as_ptr());
  P b = a.clone();
  EXPECT_EQ(a.strong_count(), 2u);
  auto weak = a.downgrade();
  {
    auto weak2 = weak.clone();
    EXPECT_EQ(a.weak_count(), 2u);
  }
  EXPECT_EQ(a.weak_count(), 1u);
  {
    auto up = weak.upgrade();
    ASSERT_TRUE(up.is_some());
    EXPECT_TRUE(P::ptr_eq(up.value(), b));
    EXPECT_EQ(up.value()->value, 1);
    EXPECT_EQ(a.strong_count(), 3u);
  }
  a = static_cast<P&&>(b);  // gives up a's reference, takes b's
  EXPECT_EQ(a.strong_count(), 1u);
  EXPECT_EQ(log.drops, 0);
  { P last(static_cast<P&&>(a)); }
  EXPECT_EQ(log.drops, 1);
  EXPECT_EQ(spy.times_freed(block), 0u);  // the weak reference keeps it
  EXPECT_EQ(weak.strong_count(), 0u);
  EXPECT_TRUE(weak.upgrade().is_none());
  { auto gone = static_cast<decltype(weak)&&>(weak); }
  EXPECT_EQ(spy.times_freed(block), 1u);
  EXPECT_EQ(log.drops, 1);
}

TYPED_TEST(Counted, GetMutOnlyForTheSoleReference) {
  using P = typename TypeParam::template Ptr<int>;
  P a = P::new_(5);
  ASSERT_NE(a.get_mut(), nullptr);
  *a.get_mut() = 6;
  EXPECT_EQ(*a, 6);
  {
    P b = a.clone();
    EXPECT_EQ(a.get_mut(), nullptr);
    EXPECT_EQ(b.get_mut(), nullptr);
  }
  {
    auto w = a.downgrade();
    EXPECT_EQ(a.get_mut(), nullptr);
  }
  EXPECT_NE(a.get_mut(), nullptr);
  EXPECT_EQ(a.weak_count(), 0u);
}

TYPED_TEST(Counted, RawFormIsTheValueAfterTheCounts) {
  using P = typename TypeParam::template Ptr<Tracked>;
  DropLog log;
  P a = P::new_(log, 9);
  P b = a.clone();
  const Tracked* raw = static_cast<P&&>(b).into_raw();
  EXPECT_EQ(raw, a.as_ptr());
  EXPECT_EQ(counts_of(raw)[0], 2u);  // into_raw kept its reference
  EXPECT_EQ(counts_of(raw)[1], 1u);
  { P back = P::from_raw(raw); }
  EXPECT_EQ(a.strong_count(), 1u);
  EXPECT_EQ(log.drops, 0);
}

template <size_t Size, size_t Align>
struct alignas(Align) Blob {
  char bytes[Size];
};

// Over-aligned values go through posix_memalign, so the block's layout is
// visible: it is the counted-block layout of the value's.
TYPED_TEST(Counted, BlockHasTheCountedBlockLayout) {
  auto check = [](auto make, Layout value) {
    SCOPED_TRACE(testing::Message() << "value " << value.size << "/" << value.align);
    MallocSpy spy;
    auto p = make();
    ASSERT_EQ(spy.memalign_count(), 1u);
    Layout expected = TypeParam::block_layout(value);
    EXPECT_EQ(spy.memalign_call(0).align, expected.align);
    EXPECT_EQ(spy.memalign_call(0).size, expected.size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.as_ptr()) % value.align, 0u);
  };
  check([] { return TypeParam::template Ptr<Blob<16, 16>>::new_(); }, Layout{16, 16});
  check([] { return TypeParam::template Ptr<Blob<40, 32>>::new_(); }, Layout{64, 32});
  check([] { return TypeParam::template Ptr<Blob<1, 64>>::new_(); }, Layout{64, 64});
}

template <class K>
class CountedDeathTest : public testing::Test {};
TYPED_TEST_SUITE(CountedDeathTest, Kinds);

// A count above isize::MAX is taken for a leak in a loop: the increment traps.
TYPED_TEST(CountedDeathTest, IncrementPastTheSignedMaximumTraps) {
  using P = typename TypeParam::template Ptr<int>;
  P a = P::new_(1);
  size_t* counts = counts_of(a.as_ptr());
  const size_t over = size_t{0x80000000};
  counts[0] = 0x7FFFFFFF;
  { P at_max = a.clone(); }  // from isize::MAX itself still succeeds
  counts[0] = over;
  EXPECT_EXIT((void)a.clone(), testing::KilledBySignal(SIGILL), "");
  {
    auto w = a.downgrade();
    EXPECT_EXIT((void)w.upgrade(), testing::KilledBySignal(SIGILL), "");
    counts[1] = over;
    EXPECT_EXIT((void)w.clone(), testing::KilledBySignal(SIGILL), "");
    EXPECT_EXIT((void)a.downgrade(), testing::KilledBySignal(SIGILL), "");
    counts[1] = 2;
  }
  counts[0] = 1;
}

TEST(Arc, ClonesAndDropsFromManyThreadsDestroyTheValueOnce) {
  using P = vesk::alloc::sync::Arc<Tracked>;
  DropLog log;
  MallocSpy spy;
  P shared = P::new_(log, 7);
  const void* block = counts_of(shared.as_ptr());
  // One reference per thread, dropped after the threads end.
  std::vector<P> copies;
  for (int t = 0; t < 4; ++t) copies.push_back(shared.clone());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&p = copies[t]] {
      for (int i = 0; i < 20000; ++i) {
        P a = p.clone();
        auto w = a.downgrade();
        P b = w.upgrade().unwrap();
        EXPECT_EQ(b->value, 7);
      }
    });
  for (auto& th : threads) th.join();
  copies.clear();
  EXPECT_EQ(shared.strong_count(), 1u);
  EXPECT_EQ(shared.weak_count(), 0u);
  EXPECT_EQ(log.drops, 0);
  { P last(static_cast<P&&>(shared)); }
  EXPECT_EQ(log.drops, 1);
  EXPECT_EQ(spy.times_freed(block), 1u);
}

// Upgrades racing with the last strong drop either get the intact value or
// nothing, never a destroyed one.
TEST(Arc, UpgradesRacingTheLastDropNeverSeeAGoneValue) {
  using P = vesk::alloc::sync::Arc<Tracked>;
  for (int round = 0; round < 50; ++round) {
    DropLog log;
    P strong = P::new_(log, 11);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
      threads.emplace_back([&, w = strong.downgrade()] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) {
          auto up = w.upgrade();
          if (up.is_none()) break;
          EXPECT_EQ(up.value()->value, 11);
        }
      });
    go = true;
    { P last(static_cast<P&&>(strong)); }
    for (auto& th : threads) th.join();
    EXPECT_EQ(log.drops, 1);
  }
}

}  // namespace
}  // namespace vesk_test
