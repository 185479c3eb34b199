// ReentrantLock<T>: a mutex that the holding thread may lock again; the
// last guard dropped unlocks it. The owner is the holder's thread id, written
// only under the inner mutex and read with one 8-byte atomic load, so a
// thread sees its own id there only while it holds the lock.
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/option/option.h"
#include "std/src/sys/sync/mutex/futex.h"

namespace vesk::std::sync::reentrant_lock {

// The lock without its data, so that the algorithms are compiled once.
class RawReentrantLock {
 public:
  constexpr RawReentrantLock() = default;
  RawReentrantLock(const RawReentrantLock&) = delete;
  RawReentrantLock& operator=(const RawReentrantLock&) = delete;

  // Panics "lock count overflow in reentrant mutex" past 2^32 - 1 nested locks.
  VESK_EXPORT void lock();
  // Never waits or panics: false when another thread holds the lock or the
  // count would overflow.
  VESK_EXPORT bool try_lock();
  VESK_EXPORT void unlock();

  u64 owner() const { return owner_.load(::std::memory_order_relaxed); }
  u32 lock_count() const { return lock_count_; }

 private:
  core::sync::atomic::Atomic<u64> owner_{0};
  sys::sync::Mutex mutex_;
  u32 lock_count_ = 0;
};

static_assert(sizeof(RawReentrantLock) == 16 && alignof(RawReentrantLock) == 8);

template <class T>
class ReentrantLockGuard;

template <class T>
class ReentrantLock {
 public:
  constexpr explicit ReentrantLock(T data) : data_(static_cast<T&&>(data)) {}
  ReentrantLock(const ReentrantLock&) = delete;
  ReentrantLock& operator=(const ReentrantLock&) = delete;

  ReentrantLockGuard<T> lock() {
    raw_.lock();
    return ReentrantLockGuard<T>(this);
  }
  core::option::Option<ReentrantLockGuard<T>> try_lock() {
    if (!raw_.try_lock()) return core::option::None;
    return core::option::Option<ReentrantLockGuard<T>>(ReentrantLockGuard<T>(this));
  }

  T& get_mut() { return data_; }
  const RawReentrantLock& raw() const { return raw_; }

 private:
  friend class ReentrantLockGuard<T>;
  RawReentrantLock raw_;
  T data_;
};

// Shared access to the data; unlocks one level when dropped. Movable, not
// copyable: a moved-from guard owns nothing (its data must not be reached)
// and unlocks nothing, and assigning a guard to a live one first unlocks the
// level that one holds.
template <class T>
class ReentrantLockGuard {
 public:
  ReentrantLockGuard(ReentrantLockGuard&& other) : lock_(other.lock_) { other.lock_ = nullptr; }
  ReentrantLockGuard& operator=(ReentrantLockGuard&& other) {
    if (this != &other) {
      release();
      lock_ = other.lock_;
      other.lock_ = nullptr;
    }
    return *this;
  }
  ReentrantLockGuard(const ReentrantLockGuard&) = delete;
  ReentrantLockGuard& operator=(const ReentrantLockGuard&) = delete;
  ~ReentrantLockGuard() noexcept(false) { release(); }

  const T& operator*() const { return lock_->data_; }
  const T* operator->() const { return &lock_->data_; }

 private:
  friend class ReentrantLock<T>;
  explicit ReentrantLockGuard(ReentrantLock<T>* lock) : lock_(lock) {}

  void release() {
    ReentrantLock<T>* lock = lock_;
    if (lock == nullptr) return;
    lock_ = nullptr;
    lock->raw_.unlock();
  }

  ReentrantLock<T>* lock_;
};

}  // namespace vesk::std::sync::reentrant_lock

namespace vesk::std::sync {
using reentrant_lock::ReentrantLock;
using reentrant_lock::ReentrantLockGuard;
}  // namespace vesk::std::sync
