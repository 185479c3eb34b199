// The condition variable of the poisoning mutex. Every wait takes the guard
// and hands it back, locked again, as a PoisonError when the mutex is
// poisoned by then:
//   guard = cv.wait(std::move(guard)).unwrap();
//   auto [held, result] = cv.wait_timeout(std::move(guard), timeout).unwrap();
// Conditions receive the data (`T&`), since the caller's guard has moved in.
#pragma once

#include "std/src/sync/poison/mutex.h"
#include "std/src/sync/wait_timeout.h"
#include "std/src/sys/sync/condvar/futex.h"

namespace vesk::std::sync::poison {

using condvar::WaitTimeout;

class Condvar {
 public:
  constexpr Condvar() = default;
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  template <class T>
  LockResult<MutexGuard<T>> wait(MutexGuard<T> guard) {
    inner_.wait(guard.lock_->inner_);
    return rewrap(static_cast<MutexGuard<T>&&>(guard));
  }

  // Waits while `condition(data)` holds.
  template <class T, class P>
  LockResult<MutexGuard<T>> wait_while(MutexGuard<T> guard, P&& condition) {
    while (condition(*guard)) inner_.wait(guard.lock_->inner_);
    return rewrap(static_cast<MutexGuard<T>&&>(guard));
  }

  template <class T>
  LockResult<WaitTimeout<MutexGuard<T>>> wait_timeout(MutexGuard<T> guard, core::time::Duration timeout) {
    bool woken = inner_.wait_timeout(guard.lock_->inner_, timeout);
    return rewrap_timeout(static_cast<MutexGuard<T>&&>(guard), !woken);
  }

  // Waits while `condition(data)` holds, at most `timeout` in all; timed out
  // only if the condition still holds at the end.
  template <class T, class P>
  LockResult<WaitTimeout<MutexGuard<T>>> wait_timeout_while(MutexGuard<T> guard, core::time::Duration timeout,
                                                            P&& condition) {
    condvar::Deadline deadline(timeout);
    bool timed_out = false;
    while (condition(*guard)) {
      auto left = deadline.remaining();
      if (left.is_none()) {
        timed_out = true;
        break;
      }
      inner_.wait_timeout(guard.lock_->inner_, left.value());
    }
    return rewrap_timeout(static_cast<MutexGuard<T>&&>(guard), timed_out);
  }

  void notify_one() { inner_.notify_one(); }
  void notify_all() { inner_.notify_all(); }

 private:
  template <class T>
  static LockResult<MutexGuard<T>> rewrap(MutexGuard<T> guard) {
    bool poisoned = guard.lock_->poison_.get();
    return map_poison(poisoned, static_cast<MutexGuard<T>&&>(guard));
  }
  template <class T>
  static LockResult<WaitTimeout<MutexGuard<T>>> rewrap_timeout(MutexGuard<T> guard, bool timed_out) {
    bool poisoned = guard.lock_->poison_.get();
    return map_poison(poisoned, WaitTimeout<MutexGuard<T>>{static_cast<MutexGuard<T>&&>(guard),
                                                           condvar::WaitTimeoutResult(timed_out)});
  }

  sys::sync::Condvar inner_;
};

}  // namespace vesk::std::sync::poison

namespace vesk::std::sync {
using poison::Condvar;
}  // namespace vesk::std::sync

namespace vesk::core::fmt {
template <>
struct Debug<std::sync::poison::Condvar> {
  static Result fmt(const std::sync::poison::Condvar&, Formatter& f) {
    return std::sync::condvar::condvar_debug(f);
  }
};
}  // namespace vesk::core::fmt
