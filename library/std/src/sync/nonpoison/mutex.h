// The non-poisoning mutex: the futex mutex and the data. A panic under the
// lock leaves nothing behind; the next locker simply gets the lock.
#pragma once

#include "std/src/sync/nonpoison/would_block.h"
#include "std/src/sys/sync/mutex/futex.h"

namespace vesk::std::sync::nonpoison {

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

  MutexGuard<T> lock() {
    inner_.lock();
    return MutexGuard<T>(this);
  }
  TryLockResult<MutexGuard<T>> try_lock() {
    if (!inner_.try_lock()) return core::result::Err(WouldBlock{});
    return core::result::Ok(MutexGuard<T>(this));
  }
  T& get_mut() { return data_; }

 private:
  friend class MutexGuard<T>;
  friend class Condvar;
  sys::sync::Mutex inner_;
  T data_;
};

// Holds the mutex until dropped. Movable, not copyable: a moved-from guard
// owns nothing (its data must not be reached) and releases nothing, and
// assigning a guard to a live one first releases the lock that one holds.
template <class T>
class MutexGuard {
 public:
  MutexGuard(MutexGuard&& other) : lock_(other.lock_) { other.lock_ = nullptr; }
  MutexGuard& operator=(MutexGuard&& other) {
    if (this != &other) {
      release();
      lock_ = other.lock_;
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
  explicit MutexGuard(Mutex<T>* lock) : lock_(lock) {}

  void release() {
    Mutex<T>* lock = lock_;
    if (lock == nullptr) return;
    lock_ = nullptr;
    lock->inner_.unlock();
  }

  Mutex<T>* lock_;
};

}  // namespace vesk::std::sync::nonpoison

namespace vesk::core::fmt {
// The data's Debug form.
template <class T>
struct Debug<std::sync::nonpoison::MutexGuard<T>> {
  static Result fmt(const std::sync::nonpoison::MutexGuard<T>& self, Formatter& f) {
    return Debug<T>::fmt(*self, f);
  }
};
}  // namespace vesk::core::fmt
