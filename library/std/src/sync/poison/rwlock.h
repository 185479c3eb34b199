// The poisoning reader-writer lock: state word, writer counter, poison flag,
// data. Only write guards take part in poisoning; readers cannot change the
// data, so a panic under a read lock leaves it sound.
#pragma once

#include "std/src/sync/poison/error.h"
#include "std/src/sync/poison/flag.h"
#include "std/src/sys/sync/rwlock/futex.h"

namespace vesk::std::sync::poison {

template <class T>
class RwLockReadGuard;
template <class T>
class RwLockWriteGuard;

template <class T>
class RwLock {
 public:
  constexpr RwLock() requires(::std::is_default_constructible_v<T>) : data_() {}
  constexpr explicit RwLock(T data) : data_(static_cast<T&&>(data)) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  LockResult<RwLockReadGuard<T>> read() {
    inner_.read();
    return map_poison(poison_.get(), RwLockReadGuard<T>(this));
  }
  TryLockResult<RwLockReadGuard<T>> try_read() {
    if (!inner_.try_read()) return core::result::Err(TryLockError<RwLockReadGuard<T>>::would_block());
    return map_try_poison(poison_.get(), RwLockReadGuard<T>(this));
  }
  LockResult<RwLockWriteGuard<T>> write() {
    inner_.write();
    return map_poison(poison_.get(), RwLockWriteGuard<T>(this));
  }
  TryLockResult<RwLockWriteGuard<T>> try_write() {
    if (!inner_.try_write()) return core::result::Err(TryLockError<RwLockWriteGuard<T>>::would_block());
    return map_try_poison(poison_.get(), RwLockWriteGuard<T>(this));
  }

  bool is_poisoned() const { return poison_.get(); }
  void clear_poison() { poison_.clear(); }
  T& get_mut() { return data_; }

 private:
  friend class RwLockReadGuard<T>;
  friend class RwLockWriteGuard<T>;

  sys::sync::RwLock inner_;
  Flag poison_;
  T data_;
};

// The guards hold their lock until dropped. Movable, not copyable: a
// moved-from guard owns nothing (its data must not be reached) and releases
// nothing, and assigning a guard to a live one first releases the lock that
// one holds, as dropping it would.
template <class T>
class RwLockReadGuard {
 public:
  RwLockReadGuard(RwLockReadGuard&& other) : lock_(other.lock_) { other.lock_ = nullptr; }
  RwLockReadGuard& operator=(RwLockReadGuard&& other) {
    if (this != &other) {
      release();
      lock_ = other.lock_;
      other.lock_ = nullptr;
    }
    return *this;
  }
  RwLockReadGuard(const RwLockReadGuard&) = delete;
  RwLockReadGuard& operator=(const RwLockReadGuard&) = delete;
  ~RwLockReadGuard() noexcept(false) { release(); }

  const T& operator*() const { return lock_->data_; }
  const T* operator->() const { return &lock_->data_; }

 private:
  friend class RwLock<T>;
  explicit RwLockReadGuard(RwLock<T>* lock) : lock_(lock) {}

  void release() {
    RwLock<T>* lock = lock_;
    if (lock == nullptr) return;
    lock_ = nullptr;
    lock->inner_.read_unlock();
  }

  RwLock<T>* lock_;
};

template <class T>
class RwLockWriteGuard {
 public:
  RwLockWriteGuard(RwLockWriteGuard&& other) : lock_(other.lock_), poison_(other.poison_) {
    other.lock_ = nullptr;
  }
  RwLockWriteGuard& operator=(RwLockWriteGuard&& other) {
    if (this != &other) {
      release();
      lock_ = other.lock_;
      poison_ = other.poison_;
      other.lock_ = nullptr;
    }
    return *this;
  }
  RwLockWriteGuard(const RwLockWriteGuard&) = delete;
  RwLockWriteGuard& operator=(const RwLockWriteGuard&) = delete;
  ~RwLockWriteGuard() noexcept(false) { release(); }

  T& operator*() const { return lock_->data_; }
  T* operator->() const { return &lock_->data_; }

 private:
  friend class RwLock<T>;
  explicit RwLockWriteGuard(RwLock<T>* lock) : lock_(lock), poison_(lock->poison_.guard()) {}

  // A panic that began under the lock poisons it; then the lock is released.
  void release() {
    RwLock<T>* lock = lock_;
    if (lock == nullptr) return;
    lock_ = nullptr;
    lock->poison_.done(poison_);
    lock->inner_.write_unlock();
  }

  RwLock<T>* lock_;
  Guard poison_;
};

}  // namespace vesk::std::sync::poison

namespace vesk::std::sync {
using poison::RwLock;
using poison::RwLockReadGuard;
using poison::RwLockWriteGuard;
}  // namespace vesk::std::sync

namespace vesk::core::fmt {
// The data's Debug form.
template <class T>
struct Debug<std::sync::poison::RwLockReadGuard<T>> {
  static Result fmt(const std::sync::poison::RwLockReadGuard<T>& self, Formatter& f) {
    return Debug<T>::fmt(*self, f);
  }
};
template <class T>
struct Debug<std::sync::poison::RwLockWriteGuard<T>> {
  static Result fmt(const std::sync::poison::RwLockWriteGuard<T>& self, Formatter& f) {
    return Debug<T>::fmt(*self, f);
  }
};
}  // namespace vesk::core::fmt
