// The poison flag of the poisoning lock types: set when a guard is dropped by
// a thread that started panicking while it held the lock. The lock itself
// never clears it.
#pragma once

#include "core/src/sync/atomic.h"

#include "std/src/panicking/panic_count.h"

namespace vesk::std::sync::poison {

// Whether the thread was already panicking when it took the lock.
struct Guard {
  bool panicking;
};

class Flag {
 public:
  constexpr Flag() = default;

  Guard guard() const { return Guard{panicking::panicking()}; }
  // Called before unlocking: a panic that began under the lock poisons it.
  void done(const Guard& guard) {
    if (!guard.panicking && panicking::panicking()) failed_.store(true, ::std::memory_order_relaxed);
  }
  bool get() const { return failed_.load(::std::memory_order_relaxed); }
  void clear() { failed_.store(false, ::std::memory_order_relaxed); }

 private:
  core::sync::atomic::Atomic<bool> failed_{false};
};

static_assert(sizeof(Flag) == 1);

}  // namespace vesk::std::sync::poison
