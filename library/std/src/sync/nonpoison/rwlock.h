// The non-poisoning reader-writer lock: the futex lock and the data.
#pragma once

#include "std/src/sync/nonpoison/would_block.h"
#include "std/src/sys/sync/rwlock/futex.h"

namespace vesk::std::sync::nonpoison {

template <class T>
class RwLockReadGuard;
template <class T>
class RwLockWriteGuard;

// Each locking method takes inner_ first and only then builds a guard, which later gives back the
// same mode. Guards keep a plain pointer to the lock, so it must outlive them and stay where it
// is.
template <class T>
class RwLock {
 public:
  constexpr RwLock() requires(::std::is_default_constructible_v<T>) : data_() {}
  constexpr explicit RwLock(T data) : data_(static_cast<T&&>(data)) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  RwLockReadGuard<T> read() {
    inner_.read();
    return RwLockReadGuard<T>(this);
  }
  TryLockResult<RwLockReadGuard<T>> try_read() {
    // A refusal returns before a guard exists, so nothing gets unlocked on this path.
    if (!inner_.try_read()) return core::result::Err(WouldBlock{});
    return core::result::Ok(RwLockReadGuard<T>(this));
  }
  RwLockWriteGuard<T> write() {
    inner_.write();
    return RwLockWriteGuard<T>(this);
  }
  TryLockResult<RwLockWriteGuard<T>> try_write() {
    if (!inner_.try_write()) return core::result::Err(WouldBlock{});
    return core::result::Ok(RwLockWriteGuard<T>(this));
  }
  // Takes no lock: the caller must have exclusive access, with no guard alive.
  T& get_mut() { return data_; }

 private:
  friend class RwLockReadGuard<T>;
  friend class RwLockWriteGuard<T>;
  sys::sync::RwLock inner_;
  T data_;
};

// The guards hold their lock until dropped. Movable, not copyable: a
// moved-from guard owns nothing (its data must not be reached) and releases
// nothing, and assigning a guard to a live one first releases the lock that
// one holds.
template <class T>
class RwLockReadGuard {
 public:
  // Clearing the source leaves one owner; otherwise both destructors would unlock the same read
  // lock.
  RwLockReadGuard(RwLockReadGuard&& other) : lock_(other.lock_) { other.lock_ = nullptr; }
  RwLockReadGuard& operator=(RwLockReadGuard&& other) {
    // Without this test a self-move would release the lock and leave the guard empty.
    if (this != &other) {
      release();
      lock_ = other.lock_;
      other.lock_ = nullptr;
    }
    return *this;
  }
  RwLockReadGuard(const RwLockReadGuard&) = delete;
  RwLockReadGuard& operator=(const RwLockReadGuard&) = delete;
  // Destructors are noexcept by default; this lets an exception thrown while unlocking pass on
  // instead of terminating the program.
  ~RwLockReadGuard() noexcept(false) { release(); }

  const T& operator*() const { return lock_->data_; }
  const T* operator->() const { return &lock_->data_; }

 private:
  friend class RwLock<T>;
  // Adopts a read lock that the caller has already taken; it does not lock.
  explicit RwLockReadGuard(RwLock<T>* lock) : lock_(lock) {}

  void release() {
    RwLock<T>* lock = lock_;
    if (lock == nullptr) return;
    // Cleared before the unlock, so a further release() finds null and cannot unlock twice.
    lock_ = nullptr;
    lock->inner_.read_unlock();
  }

  RwLock<T>* lock_;
};

template <class T>
class RwLockWriteGuard {
 public:
  RwLockWriteGuard(RwLockWriteGuard&& other) : lock_(other.lock_) { other.lock_ = nullptr; }
  RwLockWriteGuard& operator=(RwLockWriteGuard&& other) {
    if (this != &other) {
      release();
      lock_ = other.lock_;
      other.lock_ = nullptr;
    }
    return *this;
  }
  RwLockWriteGuard(const RwLockWriteGuard&) = delete;
  RwLockWriteGuard& operator=(const RwLockWriteGuard&) = delete;
  ~RwLockWriteGuard() noexcept(false) { release(); }

  // A const guard still gives a mutable T&: its constness covers the pointer, not the data.
  T& operator*() const { return lock_->data_; }
  T* operator->() const { return &lock_->data_; }

 private:
  friend class RwLock<T>;
  // The write lock must already be held, as write() and a successful try_write() ensure.
  explicit RwLockWriteGuard(RwLock<T>* lock) : lock_(lock) {}

  void release() {
    RwLock<T>* lock = lock_;
    if (lock == nullptr) return;
    lock_ = nullptr;
    // Must match the mode taken: this guard comes only from the write paths, the other only from
    // the read paths.
    lock->inner_.write_unlock();
  }

  RwLock<T>* lock_;
};

}  // namespace vesk::std::sync::nonpoison

namespace vesk::core::fmt {
// The data's Debug form.
template <class T>
struct Debug<std::sync::nonpoison::RwLockReadGuard<T>> {
  // Reads through the guard, so a moved-from one must not be formatted.
  static Result fmt(const std::sync::nonpoison::RwLockReadGuard<T>& self, Formatter& f) {
    return Debug<T>::fmt(*self, f);
  }
};
template <class T>
struct Debug<std::sync::nonpoison::RwLockWriteGuard<T>> {
  static Result fmt(const std::sync::nonpoison::RwLockWriteGuard<T>& self, Formatter& f) {
    return Debug<T>::fmt(*self, f);
  }
};
}  // namespace vesk::core::fmt
