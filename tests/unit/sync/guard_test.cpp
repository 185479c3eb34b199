// Guards as values: moved into functions and containers they keep the lock;
// a moved-from guard releases nothing; move-assigning over a live guard
// releases the old lock first, as its drop would (poisoning included).
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "core/src/option/option.h"
#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/nonpoison/rwlock.h"
#include "std/src/sync/poison/mutex.h"
#include "std/src/sync/poison/rwlock.h"
#include "std/src/sync/reentrant_lock.h"
#include "unit/sync/sync_support.h"

namespace vesk_test {
namespace {

namespace sync = vesk::std::sync;

// One kind of guard: its lock, how a guard is taken, whether another thread
// could lock exclusively now, and whether the lock is poisoned.
struct PoisonMutexGuard {
  using Lock = sync::Mutex<int>;
  static auto acquire(Lock& l) { return l.lock().unwrap(); }
  static bool free(Lock& l) {
    return on_other_thread([&] {
      auto r = l.try_lock();
      return !(r.is_err() && r.error().is_would_block());
    });
  }
  static bool poisoned(Lock& l) { return l.is_poisoned(); }
  static constexpr bool kPoisons = true;
};

struct PoisonReadGuard {
  using Lock = sync::RwLock<int>;
  static auto acquire(Lock& l) { return l.read().unwrap(); }
  static bool free(Lock& l) {
    return on_other_thread([&] {
      auto r = l.try_write();
      return !(r.is_err() && r.error().is_would_block());
    });
  }
  static bool poisoned(Lock& l) { return l.is_poisoned(); }
  static constexpr bool kPoisons = false;
};

struct PoisonWriteGuard : PoisonReadGuard {
  static auto acquire(Lock& l) { return l.write().unwrap(); }
  static constexpr bool kPoisons = true;
};

struct NonpoisonMutexGuard {
  using Lock = sync::nonpoison::Mutex<int>;
  static auto acquire(Lock& l) { return l.lock(); }
  static bool free(Lock& l) {
    return on_other_thread([&] { return l.try_lock().is_ok(); });
  }
  static bool poisoned(Lock&) { return false; }
  static constexpr bool kPoisons = false;
};

struct NonpoisonReadGuard {
  using Lock = sync::nonpoison::RwLock<int>;
  static auto acquire(Lock& l) { return l.read(); }
  static bool free(Lock& l) {
    return on_other_thread([&] { return l.try_write().is_ok(); });
  }
  static bool poisoned(Lock&) { return false; }
  static constexpr bool kPoisons = false;
};

struct NonpoisonWriteGuard : NonpoisonReadGuard {
  static auto acquire(Lock& l) { return l.write(); }
};

struct ReentrantGuard {
  using Lock = sync::ReentrantLock<int>;
  static auto acquire(Lock& l) { return l.lock(); }
  static bool free(Lock& l) {
    return on_other_thread([&] { return l.try_lock().is_some(); });
  }
  static bool poisoned(Lock&) { return false; }
  static constexpr bool kPoisons = false;
};

template <class Kind>
class GuardMoves : public ::testing::Test {
 protected:
  using Lock = typename Kind::Lock;
  using Guard = decltype(Kind::acquire(std::declval<Lock&>()));

  static_assert(std::is_move_constructible_v<Guard> && std::is_move_assignable_v<Guard>);
  static_assert(!std::is_copy_constructible_v<Guard> && !std::is_copy_assignable_v<Guard>);
  // Dropping a guard unlocks, which may panic: its destructor lets the panic pass.
  static_assert(!std::is_nothrow_destructible_v<Guard>);

  static void consume(Guard guard) { EXPECT_EQ(*guard, 1); }

  Lock a{1};
  Lock b{2};
};

using Kinds = ::testing::Types<PoisonMutexGuard, PoisonReadGuard, PoisonWriteGuard, NonpoisonMutexGuard,
                               NonpoisonReadGuard, NonpoisonWriteGuard, ReentrantGuard>;
TYPED_TEST_SUITE(GuardMoves, Kinds);

TYPED_TEST(GuardMoves, AMovedGuardKeepsTheLockAndTheMovedFromOneReleasesNothing) {
  using Kind = TypeParam;
  auto guard = Kind::acquire(this->a);
  auto held = std::move(guard);
  EXPECT_EQ(*held, 1);
  { auto empty = std::move(guard); }
  EXPECT_FALSE(Kind::free(this->a));
  this->consume(std::move(held));
  EXPECT_TRUE(Kind::free(this->a));
}

TYPED_TEST(GuardMoves, AGuardInAContainerHoldsTheLockUntilRemoved) {
  using Kind = TypeParam;
  std::vector<typename TestFixture::Guard> held;
  held.push_back(Kind::acquire(this->a));
  EXPECT_FALSE(Kind::free(this->a));
  held.push_back(Kind::acquire(this->b));  // moves the first guard on growth
  EXPECT_FALSE(Kind::free(this->a));
  EXPECT_EQ(*held.front() + *held.back(), 3);
  held.clear();
  EXPECT_TRUE(Kind::free(this->a) && Kind::free(this->b));

  vesk::core::option::Option<typename TestFixture::Guard> slot(Kind::acquire(this->a));
  EXPECT_FALSE(Kind::free(this->a));
  auto taken = slot.take();
  EXPECT_FALSE(Kind::free(this->a));
  taken = vesk::core::option::None;
  EXPECT_TRUE(Kind::free(this->a));
}

TYPED_TEST(GuardMoves, MoveAssignReleasesTheOldLockFirst) {
  using Kind = TypeParam;
  auto first = Kind::acquire(this->a);
  auto second = Kind::acquire(this->b);
  first = std::move(second);
  ASSERT_TRUE(Kind::free(this->a));  // else the lock below would wait for good
  EXPECT_FALSE(Kind::free(this->b));
  EXPECT_EQ(*first, 2);
  auto& same = first;
  first = std::move(same);
  EXPECT_FALSE(Kind::free(this->b));
  second = Kind::acquire(this->a);  // into a moved-from guard: nothing to release
  EXPECT_FALSE(Kind::free(this->a));
  second = std::move(first);
  EXPECT_TRUE(Kind::free(this->a));
  EXPECT_FALSE(Kind::free(this->b));
}

// Releasing by assignment is a drop: while panicking it poisons the lock it
// leaves. A moved-from guard has nothing to poison.
TYPED_TEST(GuardMoves, MoveAssignWhilePanickingReleasesAsADropWould) {
  using Kind = TypeParam;
  auto guard = Kind::acquire(this->a);
  auto moved_from = Kind::acquire(this->b);
  auto holder = std::move(moved_from);
  drop_while_panicking(std::move(moved_from));
  {
    SimulatedPanic unwinding;
    guard = std::move(holder);
  }
  EXPECT_EQ(Kind::poisoned(this->a), Kind::kPoisons);
  EXPECT_FALSE(Kind::poisoned(this->b));
  EXPECT_TRUE(Kind::free(this->a));
}

}  // namespace
}  // namespace vesk_test
