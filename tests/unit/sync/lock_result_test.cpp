// The results of taking a lock: unwrapping a failed one panics with the
// error's Debug form at the caller, and a poisoned one still hands over the
// guard, which holds the lock.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/nonpoison/rwlock.h"
#include "std/src/sync/poison/condvar.h"
#include "std/src/sync/poison/rwlock.h"
#include "support/text.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

namespace sync = vesk::std::sync;
using vesk::core::time::Duration;

bool even(int& v) { return v % 2 == 0; }

// A mutex and a reader-writer lock, both poisoned, holding 1; sound ones
// holding 5; and locks of each kind that the record itself holds.
struct Locks {
  sync::Mutex<int> mutex{1};
  sync::RwLock<int> rwlock{1};
  sync::Condvar cv;
  sync::Mutex<int> sound_mutex{5};
  sync::RwLock<int> sound_rwlock{5};
  sync::Mutex<int> busy_mutex{0};
  sync::RwLock<int> busy_rwlock{0};
  sync::nonpoison::Mutex<int> busy_np_mutex{0};
  sync::nonpoison::RwLock<int> busy_np_rwlock{0};
  sync::MutexGuard<int> held_mutex = busy_mutex.lock().unwrap();
  sync::RwLockReadGuard<int> held_rwlock = busy_rwlock.read().unwrap();
  sync::nonpoison::MutexGuard<int> held_np_mutex = busy_np_mutex.lock();
  sync::nonpoison::RwLockWriteGuard<int> held_np_rwlock = busy_np_rwlock.write();

  Locks() {
    drop_while_panicking(mutex.lock().unwrap());
    drop_while_panicking(rwlock.write().unwrap());
  }
  sync::MutexGuard<int> guard() { return mutex.lock().unwrap_err().into_inner(); }
  sync::MutexGuard<int> sound() { return sound_mutex.lock().unwrap(); }
};

// A wait on a mutex that is sound when the wait begins and that another
// thread poisons meanwhile: that thread can lock only once the wait has
// released the mutex, and its notification ends the wait.
struct PoisonedDuringWait {
  sync::Mutex<int> mutex{1};
  sync::Condvar cv;

  sync::LockResult<sync::MutexGuard<int>> wait() {
    auto guard = mutex.lock().unwrap();
    std::thread poisoner([&] {
      drop_while_panicking(mutex.lock().unwrap());
      cv.notify_all();
    });
    auto result = cv.wait(std::move(guard));
    poisoner.join();
    return result;
  }
};

constexpr const char* kPoisoned =
    "called `Result::unwrap\\(\\)` on an `Err` value: PoisonError \\{ \\.\\. \\}";
constexpr const char* kTryPoisoned = "called `Result::unwrap\\(\\)` on an `Err` value: Poisoned\\(\\.\\.\\)";
constexpr const char* kWouldBlock = "called `Result::unwrap\\(\\)` on an `Err` value: WouldBlock";
constexpr const char* kUnwrapErr = "called `Result::unwrap_err\\(\\)` on an `Ok` value: ";

TEST(LockResultDeathTest, UnwrapOfAFailedLockPanicsAtTheCaller) {
  const struct {
    int line;
    void (*run)(Locks&);
    std::string text;
  } cases[] = {
      {__LINE__, [](Locks& l) { (void)l.mutex.lock().unwrap(); }, kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.mutex.lock().expect("reading the table"); },
       "reading the table: PoisonError \\{ \\.\\. \\}"},
      {__LINE__, [](Locks& l) { (void)l.mutex.try_lock().unwrap(); }, kTryPoisoned},
      {__LINE__, [](Locks& l) { (void)l.rwlock.read().unwrap(); }, kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.rwlock.write().unwrap(); }, kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.rwlock.try_read().unwrap(); }, kTryPoisoned},
      {__LINE__, [](Locks& l) { (void)l.rwlock.try_write().unwrap(); }, kTryPoisoned},
      {__LINE__, [](Locks&) { (void)PoisonedDuringWait().wait().unwrap(); }, kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.cv.wait_while(l.guard(), even).unwrap(); }, kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.cv.wait_timeout(l.guard(), Duration::zero()).unwrap(); }, kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.cv.wait_timeout_while(l.guard(), Duration::zero(), even).unwrap(); },
       kPoisoned},
      {__LINE__, [](Locks& l) { (void)l.busy_mutex.try_lock().unwrap(); }, kWouldBlock},
      {__LINE__, [](Locks& l) { (void)l.busy_rwlock.try_write().unwrap(); }, kWouldBlock},
      {__LINE__, [](Locks& l) { (void)l.busy_np_mutex.try_lock().unwrap(); }, kWouldBlock},
      {__LINE__, [](Locks& l) { (void)l.busy_np_rwlock.try_read().unwrap(); }, kWouldBlock},
      // A guard prints its data.
      {__LINE__, [](Locks& l) { (void)l.sound_mutex.lock().unwrap_err(); }, std::string(kUnwrapErr) + "5"},
      {__LINE__, [](Locks& l) { (void)l.sound_rwlock.write().unwrap_err(); }, std::string(kUnwrapErr) + "5"},
      {__LINE__, [](Locks& l) { (void)l.sound_rwlock.try_read().unwrap_err(); },
       std::string(kUnwrapErr) + "5"},
      {__LINE__, [](Locks& l) { (void)l.cv.wait_timeout(l.sound(), Duration::zero()).unwrap_err(); },
       std::string(kUnwrapErr) + "\\(5, WaitTimeoutResult\\(true\\)\\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_DEATH(
        {
          Locks locks;
          c.run(locks);
        },
        std::string("panicked at [^\n]*lock_result_test\\.cpp:") + std::to_string(c.line) + ":[0-9]+:\n" +
            c.text + "\n");
  }
}

// Whether another thread could take the lock now (poisoned or not).
template <class F>
bool free_for_others(F try_lock) {
  return on_other_thread([&] {
    auto result = try_lock();
    return !(result.is_err() && result.error().is_would_block());
  });
}

// Every failed result of a poisoned lock carries a guard that holds the lock
// and reaches the data, until it is dropped.
TEST(PoisonMutex, PoisonedResultsHandOverTheGuard) {
  Locks p;
  auto mutex_free = [&] { return free_for_others([&] { return p.mutex.try_lock(); }); };
  {
    auto result = p.mutex.lock();
    ASSERT_TRUE(result.is_err());
    EXPECT_EQ(*result.error().get_ref(), 1);
    *result.error().get_mut() = 2;
    auto guard = std::move(result).unwrap_err().into_inner();
    EXPECT_EQ(*guard, 2);
    EXPECT_FALSE(mutex_free());
  }
  EXPECT_TRUE(mutex_free());
  {
    auto guard = p.mutex.lock().unwrap_or_else([](auto&& e) { return std::move(e).into_inner(); });
    EXPECT_EQ(*guard, 2);
    EXPECT_FALSE(mutex_free());
  }
  {
    auto result = p.mutex.try_lock();
    ASSERT_TRUE(result.is_err());
    ASSERT_FALSE(result.error().is_would_block());
    auto guard = std::move(result.error().poisoned()).into_inner();
    EXPECT_EQ(*guard, 2);
    EXPECT_FALSE(mutex_free());
  }
  {
    auto [guard, timeout] = p.cv.wait_timeout(p.guard(), Duration::zero()).unwrap_err().into_inner();
    EXPECT_TRUE(timeout.timed_out());
    EXPECT_EQ(*guard, 2);
    EXPECT_FALSE(mutex_free());
  }
  EXPECT_TRUE(mutex_free());
  EXPECT_TRUE(p.mutex.is_poisoned());
}

TEST(PoisonRwLock, PoisonedResultsHandOverTheGuard) {
  Locks p;
  auto writable = [&] { return free_for_others([&] { return p.rwlock.try_write(); }); };
  auto readable = [&] { return free_for_others([&] { return p.rwlock.try_read(); }); };
  {
    auto write = p.rwlock.write().unwrap_err().into_inner();
    *write = 3;
    EXPECT_FALSE(readable());
  }
  {
    auto read = p.rwlock.read().unwrap_err().into_inner();
    EXPECT_EQ(*read, 3);
    EXPECT_TRUE(readable());
    EXPECT_FALSE(writable());
  }
  {
    auto result = p.rwlock.try_write();
    ASSERT_FALSE(result.error().is_would_block());
    auto write = std::move(result.error().poisoned()).into_inner();
    EXPECT_FALSE(readable());
  }
  EXPECT_TRUE(writable());
}

// A wait reports the poisoning that happened while it slept; its guard holds
// the mutex again.
TEST(PoisonCondvar, WaitReportsPoisoningDuringTheWait) {
  PoisonedDuringWait w;
  auto result = w.wait();
  ASSERT_TRUE(result.is_err());
  auto guard = std::move(result).unwrap_err().into_inner();
  EXPECT_EQ(*guard, 1);
  EXPECT_FALSE(free_for_others([&] { return w.mutex.try_lock(); }));
}

}  // namespace
}  // namespace vesk_test
