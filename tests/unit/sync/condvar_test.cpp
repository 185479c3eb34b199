// Condition variables: a producer/consumer queue, time-outs that expire and
// waits that are woken first, predicate waits, and deadlines beyond the
// kernel's range.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "std/src/sync/nonpoison/condvar.h"
#include "std/src/sync/poison/condvar.h"
#include "support/text.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
namespace np = vesk::std::sync::nonpoison;

// Each item is a distinct number, p * kItems + i, so producer 2 pushes 10000 to 14999 and every
// number doubles as its own index into the seen counters.
TEST(Condvar, ProducerConsumerDeliversEveryItemOnce) {
  np::Mutex<std::deque<int>> queue;
  np::Condvar not_empty;
  constexpr int kProducers = 3, kItems = 5000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kItems; ++i) {
        auto guard = queue.lock();
        guard->push_back(p * kItems + i);
        // The guard lives to the end of the iteration, so this notification is sent with the mutex
        // still held.
        not_empty.notify_one();
      }
    });
  std::vector<int> seen(kProducers * kItems, 0);
  std::vector<std::thread> consumers;
  std::atomic<int> consumed{0};
  for (int c = 0; c < 2; ++c)
    consumers.emplace_back([&] {
      for (;;) {
        auto guard = queue.lock();
        // The wait goes on only while the queue is empty and items are still to come. The count
        // changes under the same mutex, so a consumer cannot miss the last change between checking
        // the condition and going to sleep.
        not_empty.wait_while(
            guard, [&](std::deque<int>& q) { return q.empty() && consumed.load() < kProducers * kItems; });
        // An empty queue after the wait means that all 15000 items were taken.
        if (guard->empty()) return;
        int item = guard->front();
        guard->pop_front();
        ++seen[item];
        // The other consumer may be asleep with no producer left to notify it. Without this
        // wake-up it would never leave the wait and the join below would hang.
        if (++consumed == kProducers * kItems) not_empty.notify_all();
      }
    });
  for (auto& t : producers) t.join();
  for (auto& t : consumers) t.join();
  // A lost item would show as 0 and one delivered twice as 2. The joins make reading without the
  // lock sound.
  for (int count : seen) ASSERT_EQ(count, 1);
}

// The waits that hand the guard in and get it back, as each kind of
// condition variable spells them: the poisoning one in a result.
struct PoisonWaits {
  using Mutex = vesk::std::sync::Mutex<std::deque<int>>;
  using Condvar = vesk::std::sync::Condvar;
  static auto lock(Mutex& m) { return m.lock().unwrap(); }
  template <class G>
  static G wait(Condvar& cv, G guard) {
    return cv.wait(std::move(guard)).unwrap();
  }
  template <class G, class P>
  static G wait_while(Condvar& cv, G guard, P condition) {
    return cv.wait_while(std::move(guard), condition).unwrap();
  }
  template <class G>
  static G wait_timeout(Condvar& cv, G guard, Duration timeout) {
    auto [back, timeout_result] = cv.wait_timeout(std::move(guard), timeout).unwrap();
    // A structured binding is not moved implicitly on return, so the move is spelled out.
    return std::move(back);
  }
};

struct NonpoisonWaits {
  using Mutex = np::Mutex<std::deque<int>>;
  using Condvar = np::Condvar;
  static auto lock(Mutex& m) { return m.lock(); }
  template <class G>
  static G wait(Condvar& cv, G guard) {
    return cv.wait(std::move(guard));
  }
  template <class G, class P>
  static G wait_while(Condvar& cv, G guard, P condition) {
    return cv.wait_while(std::move(guard), condition);
  }
  template <class G>
  static G wait_timeout(Condvar& cv, G guard, Duration timeout) {
    auto [back, timeout_result] = cv.wait_timeout(std::move(guard), timeout);
    return std::move(back);
  }
};

// Consumers that each wait in another form, the guard moving in and out of
// every wait, take every item exactly once.
template <class Waits>
void deliver_every_item_once() {
  typename Waits::Mutex queue;
  typename Waits::Condvar changed;
  constexpr int kProducers = 2, kItems = 3000, kTotal = kProducers * kItems;
  std::vector<int> seen(kTotal, 0);
  int consumed = 0;  // under the mutex
  // Must be called with the mutex held, as it reads the plain counter. It turns false for an item
  // to take or, with an empty queue, once all are consumed.
  auto idle = [&](std::deque<int>& q) { return q.empty() && consumed < kTotal; };
  std::vector<std::thread> threads;
  for (int p = 0; p < kProducers; ++p)
    threads.emplace_back([&, p] {
      for (int i = 0; i < kItems; ++i) {
        // The temporary guard dies at the end of this statement, so the mutex is free before the
        // notification.
        Waits::lock(queue)->push_back(p * kItems + i);
        changed.notify_one();
      }
    });
  for (int form = 0; form < 3; ++form)
    threads.emplace_back([&, form] {
      // The guard is kept across iterations: a consumer gives up the mutex only inside a wait or
      // when it returns, and otherwise goes on draining the queue.
      auto guard = Waits::lock(queue);
      for (;;) {
        // Forms 0 and 2 check the condition again after every wait, since a wake-up may be
        // spurious or another consumer may have taken the item first. An expired 1 ms wait just
        // goes round the loop again.
        if (form == 0)
          while (idle(*guard)) guard = Waits::wait(changed, std::move(guard));
        else if (form == 1)
          guard = Waits::wait_while(changed, std::move(guard), idle);
        else
          while (idle(*guard))
            guard = Waits::wait_timeout(changed, std::move(guard), Duration::from_millis(1));
        if (guard->empty()) return;
        ++seen[guard->front()];
        guard->pop_front();
        // Wakes the consumers still waiting, so that they see the final count and return.
        if (++consumed == kTotal) changed.notify_all();
      }
    });
  for (auto& t : threads) t.join();
  for (int count : seen) ASSERT_EQ(count, 1);
}

TEST(PoisonCondvar, GuardsMoveThroughEveryWait) { deliver_every_item_once<PoisonWaits>(); }
TEST(Condvar, GuardsMoveThroughEveryWait) { deliver_every_item_once<NonpoisonWaits>(); }

TEST(Condvar, WaitTimeoutExpires) {
  np::Mutex<int> m(0);
  np::Condvar cv;
  auto guard = m.lock();
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(cv.wait_timeout(guard, Duration::from_millis(30)).timed_out());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  // The mutex is held again after the wait.
  EXPECT_TRUE(m.try_lock().is_err());
  // A zero timeout must still be reported as timed out, though there is no time to wait.
  EXPECT_TRUE(cv.wait_timeout(guard, Duration::zero()).timed_out());
}

TEST(Condvar, WaitTimeoutWhileTimesOutOnlyIfTheConditionStillHolds) {
  np::Mutex<bool> ready(false);
  np::Condvar cv;
  {
    auto guard = ready.lock();
    auto start = std::chrono::steady_clock::now();
    // Nothing sets the flag yet, so the condition holds until the deadline.
    EXPECT_TRUE(
        cv.wait_timeout_while(guard, Duration::from_millis(20), [](bool& r) { return !r; }).timed_out());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  }
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    *ready.lock() = true;
    cv.notify_all();
  });
  // Either thread may lock first. If the setter does, the condition is already false and the wait
  // has nothing to wait for. The 30 seconds are only an upper bound, normally cut short after
  // about 10 ms.
  auto guard = ready.lock();
  EXPECT_FALSE(cv.wait_timeout_while(guard, Duration::from_secs(30), [](bool& r) { return !r; }).timed_out());
  EXPECT_TRUE(*guard);
  setter.join();
}

// A notification ends a wait whose deadline would overflow; such a wait has
// no deadline and must not return early as timed out.
TEST(Condvar, HugeTimeoutIsWokenByNotify) {
  np::Mutex<bool> ready(false);
  np::Condvar cv;
  std::thread notifier([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    *ready.lock() = true;
    cv.notify_one();
  });
  // The flag is checked before each wait, so a notification sent before this thread gets the lock
  // does no harm, and a spurious wake-up only repeats the wait.
  auto guard = ready.lock();
  while (!*guard) EXPECT_FALSE(cv.wait_timeout(guard, Duration::max()).timed_out());
  notifier.join();
}

TEST(PoisonCondvar, WaitHandsTheGuardBack) {
  vesk::std::sync::Mutex<int> m(0);
  vesk::std::sync::Condvar cv;
  std::thread bumper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    *m.lock().unwrap() = 1;
    cv.notify_all();
  });
  auto guard = m.lock().unwrap();
  // The wait consumes the guard, and assigning the result makes the variable own the lock again.
  guard = cv.wait_while(std::move(guard), [](int& v) { return v == 0; }).unwrap();
  EXPECT_EQ(*guard, 1);
  // From here the lock belongs to held, and guard is moved from and must not be used.
  auto [held, result] = cv.wait_timeout(std::move(guard), Duration::from_millis(5)).unwrap();
  EXPECT_TRUE(result.timed_out());
  EXPECT_EQ(*held, 1);
  EXPECT_TRUE(m.try_lock().is_err());
  bumper.join();
}

// The text is fixed and shows nothing of the waiters, for both kinds alike.
TEST(Condvar, Texts) {
  np::Condvar a;
  vesk::std::sync::Condvar b;
  EXPECT_EQ(formatted<"{:?}">(a), "Condvar { .. }");
  EXPECT_EQ(formatted<"{:?}">(b), "Condvar { .. }");
  EXPECT_EQ(formatted<"{:?}">(vesk::std::sync::WaitTimeoutResult(true)), "WaitTimeoutResult(true)");
}

}  // namespace
}  // namespace vesk_test
