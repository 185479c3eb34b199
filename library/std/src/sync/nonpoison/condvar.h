// The condition variable of the non-poisoning mutex. Each wait takes the
// guard either by reference and returns with the mutex locked again, or by
// value and hands it back:
//   cv.wait(guard);                         guard = cv.wait(std::move(guard));
//   auto [held, result] = cv.wait_timeout(std::move(guard), timeout);
// Conditions receive the data (`T&`).
#pragma once

#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/wait_timeout.h"
#include "std/src/sys/sync/condvar/futex.h"

namespace vesk::std::sync::nonpoison {

// The by-reference waits do the work on the guard's inner mutex; the by-value forms call them and
// then move the guard out, so both styles behave alike. The guard must own its mutex on entry,
// since a moved-from one has a null lock_ that would be dereferenced here.
class Condvar {
 public:
  constexpr Condvar() = default;
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  template <class T>
  void wait(MutexGuard<T>& guard) {
    inner_.wait(guard.lock_->inner_);
  }
  template <class T, class P>
  void wait_while(MutexGuard<T>& guard, P&& condition) {
    while (condition(*guard)) inner_.wait(guard.lock_->inner_);
  }
  template <class T>
  condvar::WaitTimeoutResult wait_timeout(MutexGuard<T>& guard, core::time::Duration timeout) {
    // The inner wait returns true when it was woken in time, while WaitTimeoutResult takes true
    // for a timeout, hence the negation.
    return condvar::WaitTimeoutResult(!inner_.wait_timeout(guard.lock_->inner_, timeout));
  }
  template <class T, class P>
  condvar::WaitTimeoutResult wait_timeout_while(MutexGuard<T>& guard, core::time::Duration timeout,
                                                P&& condition) {
    // Fixed once, so that early wake-ups do not restart the timeout: woken after 30 ms of 100, the
    // next wait gets about 70 ms.
    condvar::Deadline deadline(timeout);
    while (condition(*guard)) {
      auto left = deadline.remaining();
      // The condition is tested before the time, so a condition that has cleared by the deadline
      // still reports no timeout.
      if (left.is_none()) return condvar::WaitTimeoutResult(true);
      inner_.wait_timeout(guard.lock_->inner_, left.value());
    }
    return condvar::WaitTimeoutResult(false);
  }

  template <class T>
  MutexGuard<T> wait(MutexGuard<T>&& guard) {
    // The named guard is an lvalue, so this picks the by-reference overload and does not call
    // itself.
    wait(guard);
    return static_cast<MutexGuard<T>&&>(guard);
  }
  template <class T, class P>
  MutexGuard<T> wait_while(MutexGuard<T>&& guard, P&& condition) {
    wait_while(guard, static_cast<P&&>(condition));
    return static_cast<MutexGuard<T>&&>(guard);
  }
  template <class T>
  condvar::WaitTimeout<MutexGuard<T>> wait_timeout(MutexGuard<T>&& guard, core::time::Duration timeout) {
    auto result = wait_timeout(guard, timeout);
    return {static_cast<MutexGuard<T>&&>(guard), result};
  }
  template <class T, class P>
  condvar::WaitTimeout<MutexGuard<T>> wait_timeout_while(MutexGuard<T>&& guard, core::time::Duration timeout,
                                                         P&& condition) {
    // The wait must finish before the guard is moved into the result, because the move leaves this
    // one without a lock.
    auto result = wait_timeout_while(guard, timeout, static_cast<P&&>(condition));
    return {static_cast<MutexGuard<T>&&>(guard), result};
  }

  void notify_one() { inner_.notify_one(); }
  void notify_all() { inner_.notify_all(); }

 private:
  sys::sync::Condvar inner_;
};

}  // namespace vesk::std::sync::nonpoison

namespace vesk::core::fmt {
template <>
struct Debug<std::sync::nonpoison::Condvar> {
  static Result fmt(const std::sync::nonpoison::Condvar&, Formatter& f) {
    return std::sync::condvar::condvar_debug(f);
  }
};
}  // namespace vesk::core::fmt
