/*
 * Notifiers bump a counter and then wake sleepers, while a waiter sleeps for as long as the
 * counter keeps the value it read.
 */
#include "std/src/sys/sync/condvar/futex.h"

namespace vesk::std::sys::sync::condvar::futex {

using pal::unix::futex::futex_wait;
using pal::unix::futex::futex_wake;
using pal::unix::futex::futex_wake_all;

void Condvar::notify_one() {
  futex_.fetch_add(1, ::std::memory_order_relaxed);
  futex_wake(&futex_);
}

void Condvar::notify_all() {
  futex_.fetch_add(1, ::std::memory_order_relaxed);
  futex_wake_all(&futex_);
}

bool Condvar::wait_optional_timeout(Mutex& mutex, core::option::Option<core::time::Duration> timeout) {
  // If this reads 7 and a notifier makes it 8 after the unlock, futex_wait finds the mismatch and
  // returns true without sleeping.
  u32 seen = futex_.load(::std::memory_order_relaxed);
  mutex.unlock();
  bool woken = futex_wait(&futex_, seen, timeout);
  mutex.lock();
  return woken;
}

}  // namespace vesk::std::sys::sync::condvar::futex
