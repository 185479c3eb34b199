// The futex mutex: 0 unlocked, 1 locked, 2 locked with possible sleepers.
// Uncontended lock and unlock are one atomic instruction each; while the
// process has one thread they are plain loads and stores (see
// pal/unix/single_threaded.h).
#pragma once

#include "core/src/export.h"
#include "std/src/sys/pal/unix/futex.h"
#include "std/src/sys/pal/unix/single_threaded.h"
#include "std/src/sys/sync/annotate.h"

namespace vesk::std::sys::sync::mutex::futex {

using pal::unix::futex::Futex;

class Mutex {
 public:
  static constexpr u32 UNLOCKED = 0;
  static constexpr u32 LOCKED = 1;
  static constexpr u32 CONTENDED = 2;

  constexpr Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  bool try_lock() {
    u32 expected = UNLOCKED;
    bool locked = futex_.compare_exchange_strong(expected, LOCKED, ::std::memory_order_acquire,
                                                 ::std::memory_order_relaxed);
    if (locked) VESK_HAPPENS_AFTER(this);
    return locked;
  }

  void lock() {
    if (pal::unix::is_single_threaded() && futex_.load(::std::memory_order_relaxed) == UNLOCKED) {
      // Nobody else can run: a plain store takes it. (The fence only keeps
      // the compiler from moving the guarded accesses above the store.)
      futex_.store(LOCKED, ::std::memory_order_relaxed);
      core::sync::atomic::compiler_fence(::std::memory_order_seq_cst);
    } else {
      u32 expected = UNLOCKED;
      if (!futex_.compare_exchange_strong(expected, LOCKED, ::std::memory_order_acquire,
                                          ::std::memory_order_relaxed))
        lock_contended();
    }
    VESK_HAPPENS_AFTER(this);
  }

  void unlock() {
    VESK_HAPPENS_BEFORE(this);
    // Asked again, not remembered from lock(): a thread created while the
    // lock was held may be sleeping on it now.
    if (pal::unix::is_single_threaded()) {
      core::sync::atomic::compiler_fence(::std::memory_order_seq_cst);
      futex_.store(UNLOCKED, ::std::memory_order_relaxed);
      return;
    }
    if (futex_.exchange(UNLOCKED, ::std::memory_order_release) == CONTENDED) wake();
  }

  // The word itself, for the condition variable and the tests.
  const Futex& word() const { return futex_; }

 private:
  VESK_EXPORT void lock_contended();
  VESK_EXPORT u32 spin();
  VESK_EXPORT void wake();

  Futex futex_{UNLOCKED};
};

static_assert(sizeof(Mutex) == 4 && alignof(Mutex) == 4);

}  // namespace vesk::std::sys::sync::mutex::futex

namespace vesk::std::sys::sync {
using Mutex = mutex::futex::Mutex;
}  // namespace vesk::std::sys::sync
