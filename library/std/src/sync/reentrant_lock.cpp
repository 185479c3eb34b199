/*
 * Builds nested locking for one thread on top of a plain mutex: an owner match only raises the
 * count, while a mismatch goes to the mutex, whose new holder then records its id and a count of
 * one.
 */
#include "std/src/sync/reentrant_lock.h"

#include "core/src/panicking/panicking.h"
#include "std/src/thread/current/id.h"

namespace vesk::std::sync::reentrant_lock {

namespace {

// The id that marks this thread as the owner.
u64 current_thread_id() { return thread::current::thread_id_of_current().value; }

}  // namespace

void RawReentrantLock::lock() {
  u64 me = current_thread_id();
  if (owner_.load(::std::memory_order_relaxed) == me) {
    if (lock_count_ == ~u32{0}) core::panicking::panic("lock count overflow in reentrant mutex");
    ++lock_count_;
    return;
  }
  mutex_.lock();
  owner_.store(me, ::std::memory_order_relaxed);
  lock_count_ = 1;
}

bool RawReentrantLock::try_lock() {
  u64 me = current_thread_id();
  if (owner_.load(::std::memory_order_relaxed) == me) {
    if (lock_count_ == ~u32{0}) return false;
    ++lock_count_;
    return true;
  }
  if (!mutex_.try_lock()) return false;
  owner_.store(me, ::std::memory_order_relaxed);
  lock_count_ = 1;
  return true;
}

void RawReentrantLock::unlock() {
  if (--lock_count_ == 0) {
    // The id is cleared while the mutex is still held; done after the release, this store could
    // erase the next holder's id.
    owner_.store(0, ::std::memory_order_relaxed);
    mutex_.unlock();
  }
}

}  // namespace vesk::std::sync::reentrant_lock
