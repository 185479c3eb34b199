// Every lock and one-time cell works as a constant-initialised static: no
// constructor runs at start-up, no destructor at exit (for trivially
// destructible data), and the all-zero-or-initial state is usable at once.
#include <gtest/gtest.h>

#include <type_traits>

#include "core/src/cell/lazy.h"
#include "std/src/sync/barrier.h"
#include "std/src/sync/lazy_lock.h"
#include "std/src/sync/nonpoison/condvar.h"
#include "std/src/sync/nonpoison/rwlock.h"
#include "std/src/sync/once_lock.h"
#include "std/src/sync/poison/condvar.h"
#include "std/src/sync/poison/rwlock.h"
#include "std/src/sync/reentrant_lock.h"

namespace vesk_test {
namespace {

namespace sync = vesk::std::sync;

// Not constexpr, so the constinit LazyLock below cannot have called it while being initialised:
// the call is left to run time.
int seven() { return 7; }

// constinit turns any need for a run-time constructor into a compile error. The stored values
// differ, so reading the wrong object's data would show in the test.
constinit sync::Mutex<int> poison_mutex(1);
constinit sync::RwLock<int> poison_rwlock(2);
constinit sync::Condvar poison_condvar;
constinit sync::nonpoison::Mutex<int> mutex(3);
constinit sync::nonpoison::RwLock<int> rwlock(4);
constinit sync::nonpoison::Condvar condvar;
constinit sync::Once once;
constinit sync::OnceLock<int> once_lock;
constinit sync::LazyLock<int> lazy(seven);
constinit sync::ReentrantLock<int> reentrant(5);
constinit sync::Barrier barrier(1);

// A trivially destructible static registers nothing to run at exit, so these objects stay usable
// while other statics are being destroyed.
static_assert(std::is_trivially_destructible_v<sync::Mutex<int>>);
static_assert(std::is_trivially_destructible_v<sync::RwLock<int>>);
static_assert(std::is_trivially_destructible_v<sync::Condvar>);
static_assert(std::is_trivially_destructible_v<sync::nonpoison::Mutex<int>>);
static_assert(std::is_trivially_destructible_v<sync::nonpoison::RwLock<int>>);
static_assert(std::is_trivially_destructible_v<sync::Once>);
static_assert(std::is_trivially_destructible_v<sync::OnceLock<int>>);
static_assert(std::is_trivially_destructible_v<sync::LazyLock<int>>);
static_assert(std::is_trivially_destructible_v<sync::ReentrantLock<int>>);
static_assert(std::is_trivially_destructible_v<sync::Barrier>);
// Layouts: the word(s) first, then the poison flag, then the data.
static_assert(sizeof(sync::Mutex<int>) == 12 && sizeof(sync::nonpoison::Mutex<int>) == 8);
// The plain lock is the state word, the writer counter and the int: 4 + 4 + 4 = 12. The poison
// flag adds one byte, padded to 4, which gives 16.
static_assert(sizeof(sync::RwLock<int>) == 16 && sizeof(sync::nonpoison::RwLock<int>) == 12);
static_assert(sizeof(sync::OnceLock<int>) == 8);

// The guards are temporaries that die at the end of their statement, so each lock is free again
// before the next line.
TEST(Statics, ReadyWithoutSetUp) {
  EXPECT_EQ(*poison_mutex.lock().unwrap(), 1);
  EXPECT_EQ(*poison_rwlock.read().unwrap(), 2);
  EXPECT_EQ(*mutex.lock(), 3);
  EXPECT_EQ(*rwlock.write(), 4);
  poison_condvar.notify_all();
  condvar.notify_one();
  int runs = 0;
  once.call_once([&] { ++runs; });
  // Must skip its closure, as the first call completed the Once; runs would otherwise be 2.
  once.call_once([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(once_lock.get_or_init([] { return 6; }), 6);
  EXPECT_EQ(*lazy, 7);
  EXPECT_EQ(*reentrant.lock(), 5);
  // With a count of 1 the sole caller completes the group, so wait() returns without blocking and
  // names it leader.
  EXPECT_TRUE(barrier.wait().is_leader());
}

}  // namespace
}  // namespace vesk_test
