// One-time initialisation: Once racing from many threads, waiting, the
// poisoned state and forced reruns, OnceLock with its fallible form, LazyLock
// and the single-threaded LazyCell.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/src/cell/lazy.h"
#include "std/src/sync/lazy_lock.h"
#include "std/src/sync/once.h"
#include "std/src/sync/once_lock.h"
#include "support/text.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

using vesk::std::sync::Once;
using vesk::std::sync::OnceLock;
using vesk::std::sync::OnceState;
namespace futex_once = vesk::std::sys::sync::once::futex;

// The raw word of a Once, through its layout (one 32-bit word).
uint32_t word_of(const Once& once) { return reinterpret_cast<const std::atomic<uint32_t>&>(once).load(); }

// Threads released together by a flag, so that they race for real.
template <class F>
void race(int threads, F body) {
  std::atomic<bool> go{false};
  std::vector<std::thread> all;
  // Each thread gets its own copy of i, since the loop changes i while earlier threads are already
  // running. The flag and the body are shared by reference, which holds because every thread is
  // joined before the function returns.
  for (int i = 0; i < threads; ++i)
    all.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      body(i);
    });
  go = true;
  for (auto& t : all) t.join();
}

TEST(Once, ManyThreadsOneRun) {
  for (int round = 0; round < 20; ++round) {
    Once once;
    std::atomic<int> runs{0};
    int value = 0;  // written by the routine, read after call_once returns
    std::atomic<int> wrong{0};
    race(8, [&](int) {
      once.call_once([&] {
        ++runs;
        // The pause keeps the routine running while other threads arrive, and it comes before the
        // write to value. A call_once that returned while the routine was still running would
        // therefore read 0 and add to wrong.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        value = 42;
      });
      if (value != 42) ++wrong;
    });
    ASSERT_EQ(runs.load(), 1);
    ASSERT_EQ(wrong.load(), 0);
    EXPECT_TRUE(once.is_completed());
    EXPECT_EQ(word_of(once), futex_once::COMPLETE);
  }
}

TEST(Once, InitialAndRunningWords) {
  constinit static Once once;
  EXPECT_EQ(word_of(once), futex_once::INCOMPLETE);
  EXPECT_FALSE(once.is_completed());
  std::atomic<bool> release{false};
  std::thread runner([&] {
    // The routine spins until release is set, holding the Once in its running state long enough
    // for both checks below.
    once.call_once([&] {
      while (!release.load()) std::this_thread::yield();
    });
  });
  ASSERT_TRUE(eventually([&] { return word_of(once) == futex_once::RUNNING; }));
  // Started only after RUNNING was seen on its own: the checks compare the whole word, and a
  // waiter queued earlier could add its bit before the first check looked.
  std::thread waiter([&] { once.wait(); });
  // The waiter queues itself before sleeping.
  ASSERT_TRUE(eventually([&] { return word_of(once) == (futex_once::RUNNING | futex_once::QUEUED); }));
  release = true;
  runner.join();
  waiter.join();
  EXPECT_EQ(word_of(once), futex_once::COMPLETE);
}

// A run that asks to be retried leaves the Once poisoned: call_once then
// panics, call_once_force runs again seeing the poison, and completes it.
TEST(Once, PoisonedOnceRunsAgainWhenForced) {
  Once once;
  // poison() is called through a const reference and the closure then returns normally; the call
  // alone decides that the word ends as POISONED instead of COMPLETE.
  once.call_once_force([](const OnceState& state) {
    EXPECT_FALSE(state.is_poisoned());
    EXPECT_EQ(formatted<"{:?}">(state), "OnceState { poisoned: false }");
    state.poison();
  });
  EXPECT_EQ(word_of(once), futex_once::POISONED);
  EXPECT_FALSE(once.is_completed());
  int runs = 0;
  once.call_once_force([&](const OnceState& state) {
    ++runs;
    EXPECT_TRUE(state.is_poisoned());
    EXPECT_EQ(formatted<"{:?}">(state), "OnceState { poisoned: true }");
  });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(once.is_completed());
  once.wait();
  once.call_once([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

TEST(OnceDeathTest, PoisonedOncePanics) {
  Once once;
  once.call_once_force([](const OnceState& state) { state.poison(); });
  // EXPECT_DEATH runs its statement in a child process, so the Once in this process stays poisoned
  // and ready for the second check.
  EXPECT_DEATH(once.call_once([] {}), "Once instance has previously been poisoned");
  EXPECT_DEATH(once.wait(), "Once instance has previously been poisoned");
}

TEST(Once, PanickingRoutinePoisons) {
  GTEST_SKIP() << "pending: panics cannot unwind yet, so a panicking routine aborts the process";
}

// wait_force on a poisoned Once sleeps until a later run completes it.
TEST(Once, WaitForceOutlastsPoison) {
  Once once;
  once.call_once_force([](const OnceState& state) { state.poison(); });
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    once.wait_force();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(done.load());
  // This closure does not call poison(), so the run completes the Once and ends the wait. It has
  // to come before the join, which would otherwise never return.
  once.call_once_force([](const OnceState&) {});
  waiter.join();
  EXPECT_TRUE(done.load());
}

TEST(Once, Texts) {
  Once once;
  EXPECT_EQ(formatted<"{:?}">(once), "Once { .. }");
  // Without fields the pretty form stays on one line.
  EXPECT_EQ(formatted<"{:#?}">(once), "Once { .. }");
}

// Counts live instances, to check that cells destroy what they hold.
struct Counted {
  static inline int live = 0;
  int value;
  explicit Counted(int v) : value(v) { ++live; }
  // A moved-from instance is still destroyed, so moving counts up as well and each construction is
  // matched by one destructor call. Declaring this constructor also removes the implicit copy,
  // which would otherwise go uncounted.
  Counted(Counted&& o) : value(o.value) { ++live; }
  ~Counted() { --live; }
};

TEST(OnceLock, GetOrInitRacesToOneValue) {
  OnceLock<std::string> cell;
  EXPECT_EQ(cell.get(), nullptr);
  std::atomic<int> runs{0};
  std::atomic<int> wrong{0};
  race(8, [&](int i) {
    const std::string& v = cell.get_or_init([&] {
      ++runs;
      return std::string("value from ") + std::to_string(i);
    });
    if (&v != cell.get()) ++wrong;
  });
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(wrong.load(), 0);
  // The winning thread is not known in advance, so only the prefix is checked; rfind with position
  // 0 can match only at the start.
  EXPECT_EQ(cell.get()->rfind("value from ", 0), 0u);
}

TEST(OnceLock, FailedInitialisationLeavesItEmpty) {
  OnceLock<int> cell;
  int runs = 0;
  auto failed = cell.get_or_try_init([&]() -> vesk::core::result::Result<int, std::string> {
    ++runs;
    return vesk::core::result::Err(std::string("not yet"));
  });
  ASSERT_TRUE(failed.is_err());
  EXPECT_EQ(failed.error(), "not yet");
  EXPECT_EQ(cell.get(), nullptr);
  auto ok = cell.get_or_try_init([&]() -> vesk::core::result::Result<int, std::string> {
    ++runs;
    return vesk::core::result::Ok(5);
  });
  ASSERT_TRUE(ok.is_ok());
  EXPECT_EQ(*ok.value(), 5);
  EXPECT_EQ(runs, 2);
  // Later initialisers do not run.
  EXPECT_EQ(cell.get_or_init([] { return 6; }), 5);
}

TEST(OnceLock, SetTakeAndDestroy) {
  {
    OnceLock<Counted> cell;
    EXPECT_TRUE(cell.set(Counted(1)).is_ok());
    auto refused = cell.set(Counted(2));
    ASSERT_TRUE(refused.is_err());
    EXPECT_EQ(refused.error().value, 2);
    EXPECT_EQ(cell.get()->value, 1);
    auto taken = cell.take();
    ASSERT_TRUE(taken.is_some());
    EXPECT_EQ(taken.value().value, 1);
    EXPECT_EQ(cell.get(), nullptr);
    EXPECT_TRUE(cell.take().is_none());
    // Refills the emptied cell, so that its destructor has a value to destroy at the end of the
    // scope.
    cell.get_or_init([] { return Counted(3); });
  }
  // Values 1, 2 and 3 ended with taken, refused and the cell. A missed destructor would leave live
  // above zero, a repeated one below.
  EXPECT_EQ(Counted::live, 0);
  { OnceLock<Counted> never_set; }
  EXPECT_EQ(Counted::live, 0);
}

int lazy_runs = 0;
// The result depends on the run: 1 * 10 = 10 the first time, 20 on a second, so a repeated
// computation would show in the value too.
int make_lazy() { return ++lazy_runs * 10; }

TEST(LazyLock, ComputesOnceAcrossThreads) {
  constinit static vesk::std::sync::LazyLock<int> lazy(make_lazy);
  EXPECT_EQ(lazy.get_if_ready(), nullptr);
  std::atomic<int> wrong{0};
  race(8, [&](int) {
    if (*lazy != 10) ++wrong;
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(lazy_runs, 1);
  EXPECT_EQ(vesk::std::sync::LazyLock<int>::force(lazy), 10);
}

TEST(LazyLock, DestroysTheFunctionOrTheValue) {
  {
    vesk::std::sync::LazyLock<Counted, std::function<Counted()>> unused([] { return Counted(1); });
    vesk::std::sync::LazyLock<Counted, std::function<Counted()>> used([] { return Counted(2); });
    EXPECT_EQ(used->value, 2);
    // Only used has computed its value; unused still holds its function, and destroying it must
    // destroy that function and not a Counted.
    EXPECT_EQ(Counted::live, 1);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(LazyLock, PoisonedAfterPanic) {
  GTEST_SKIP() << "pending: panics cannot unwind yet, so a panicking initialiser aborts the process";
}

TEST(LazyCell, ComputesOnFirstAccess) {
  int runs = 0;
  // The first run gives 1 + 100 = 101; a second would give 102.
  auto f = [&] { return ++runs + 100; };
  vesk::core::cell::LazyCell<int, decltype(f)> cell(f);
  EXPECT_EQ(cell.get_if_ready(), nullptr);
  EXPECT_EQ(*cell, 101);
  EXPECT_EQ(*cell, 101);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace vesk_test
