// The poisoning mutex: the futex mutex, the poison flag, then the data. A
// guard dropped while its thread started panicking poisons the lock; later
// `lock` calls still lock, but report it with a PoisonError holding the guard.
#pragma once

#include "std/src/sync/poison/error.h"
#include "std/src/sync/poison/flag.h"
#include "std/src/sys/sync/mutex/futex.h"

namespace vesk::std::sync::poison {

template <class T>
class MutexGuard;
class Condvar;

template <class T>
class Mutex {
 public:
  constexpr Mutex() requires(::std::is_default_constructible_v<T>) : data_() {}
  constexpr explicit Mutex(T data) : data_(static_cast<T&&>(data)) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  LockResult<MutexGuard<T>> lock() {
    inner_.lock();
    return map_poison(poison_.get(), MutexGuard<T>(this));
  }

  TryLockResult<MutexGuard<T>> try_lock() {
    if (!inner_.try_lock()) return core::result::Err(TryLockError<MutexGuard<T>>::would_block());
    return map_try_poison(poison_.get(), MutexGuard<T>(this));
  }

  bool is_poisoned() const { return poison_.get(); }
  void clear_poison() { poison_.clear(); }
  // Exclusive access needs no locking.
  T& get_mut() { return data_; }

 private:
  friend class MutexGuard<T>;
  friend class Condvar;

  sys::sync::Mutex inner_;
  Flag poison_;
  T data_;
};

// Holds the mutex until dropped. Movable, not copyable: a moved-from guard
// owns nothing (its data must not be reached) and releases nothing, and
// assigning a guard to a live one first releases the lock that one holds, as
// dropping it would.
template <class T>
class MutexGuard {
 public:
  MutexGuard(MutexGuard&& other) : lock_(other.lock_), poison_(other.poison_) { other.lock_ = nullptr; }
  MutexGuard& operator=(MutexGuard&& other) {
    if (this != &other) {
      release();
      lock_ = other.lock_;
      poison_ = other.poison_;
      other.lock_ = nullptr;
    }
    return *this;
  }
  MutexGuard(const MutexGuard&) = delete;
  MutexGuard& operator=(const MutexGuard&) = delete;
  ~MutexGuard() noexcept(false) { release(); }

  T& operator*() const { return lock_->data_; }
  T* operator->() const { return &lock_->data_; }

 private:
  friend class Mutex<T>;
  friend class Condvar;
  explicit MutexGuard(Mutex<T>* lock) : lock_(lock), poison_(lock->poison_.guard()) {}

  // A panic that began under the lock poisons it; then the lock is released.
  void release() {
    Mutex<T>* lock = lock_;
    if (lock == nullptr) return;
    lock_ = nullptr;
    lock->poison_.done(poison_);
    lock->inner_.unlock();
  }

  Mutex<T>* lock_;
  Guard poison_;
};

}  // namespace vesk::std::sync::poison

namespace vesk::std::sync {
using poison::LockResult;
using poison::Mutex;
using poison::MutexGuard;
using poison::PoisonError;
using poison::TryLockError;
using poison::TryLockResult;
}  // namespace vesk::std::sync

namespace vesk::core::fmt {
// The data's Debug form.
template <class T>
struct Debug<std::sync::poison::MutexGuard<T>> {
  static Result fmt(const std::sync::poison::MutexGuard<T>& self, Formatter& f) {
    return Debug<T>::fmt(*self, f);
  }
};
}  // namespace vesk::core::fmt
