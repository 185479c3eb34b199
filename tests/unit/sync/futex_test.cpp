// The futex calls: waits that return at once, time out, or are woken, and
// deadlines too far away for the kernel's 32-bit time value.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "std/src/sys/pal/unix/futex.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

using vesk::core::option::None;
using vesk::core::option::Some;
using vesk::core::time::Duration;
using namespace vesk::std::sys::pal::unix::futex;

TEST(Futex, WaitReturnsAtOnceWhenTheWordDiffers) {
  Futex word{5};
  EXPECT_TRUE(futex_wait(&word, 4, None));
  EXPECT_TRUE(futex_wait(&word, 4, Some(Duration::from_secs(100))));
}

TEST(Futex, WaitTimesOutAfterTheTimeout) {
  Futex word{0};
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(futex_wait(&word, 0, Some(Duration::from_millis(30))));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  // A zero timeout has a deadline that has already passed.
  EXPECT_FALSE(futex_wait(&word, 0, Some(Duration::zero())));
}

TEST(Futex, WakeWithoutSleepersWakesNobody) {
  Futex word{0};
  EXPECT_FALSE(futex_wake(&word));
  futex_wake_all(&word);
}

// Timeouts whose deadline overflows, or does not fit 32-bit seconds, wait
// without a deadline: only a wake ends them.
class FutexFarDeadline : public ::testing::TestWithParam<Duration> {};

TEST_P(FutexFarDeadline, WaitsUntilWoken) {
  Futex word{0};
  std::atomic<bool> returned{false};
  bool result = false;
  std::thread sleeper([&] {
    result = futex_wait(&word, 0, Some(GetParam()));
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned.load());
  word.store(1);
  ASSERT_TRUE(eventually([&] {
    futex_wake(&word);
    return returned.load();
  }));
  sleeper.join();
  EXPECT_TRUE(result);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, FutexFarDeadline,
                         ::testing::Values(Duration::max(), Duration::from_secs(uint64_t{1} << 63),
                                           Duration::from_secs(uint64_t{1} << 32)));

TEST(Futex, WakeAllWakesEverySleeper) {
  Futex word{0};
  std::atomic<int> woken{0};
  std::vector<std::thread> sleepers;
  for (int i = 0; i < 4; ++i)
    sleepers.emplace_back([&] {
      while (word.load() == 0) futex_wait(&word, 0, None);
      ++woken;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  word.store(1);
  futex_wake_all(&word);
  for (auto& t : sleepers) t.join();
  EXPECT_EQ(woken.load(), 4);
}

}  // namespace
}  // namespace vesk_test
