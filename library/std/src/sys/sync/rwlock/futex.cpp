#include "std/src/sys/sync/rwlock/futex.h"

#include "core/src/panicking/panicking.h"
#include "std/src/sys/sync/spin.h"

namespace vesk::std::sys::sync::rwlock::futex {

using pal::unix::futex::futex_wait;
using pal::unix::futex::futex_wake;
using pal::unix::futex::futex_wake_all;

// While write-locked without waiters the writer is expected to finish soon.
u32 RwLock::spin_read() {
  return spin_until(state_, [](u32 state) { return state == MASK; });
}

// While locked without waiting writers; a waiting writer means a long queue.
u32 RwLock::spin_write() {
  return spin_until(state_, [](u32 state) { return !is_unlocked(state) && !has_writers_waiting(state); });
}

__attribute__((noinline)) void RwLock::read_contended() {
  bool has_slept = false;
  u32 state = spin_read();
  for (;;) {
    if (is_read_lockable(state) || (has_slept && is_read_lockable_after_wakeup(state))) {
      if (state_.compare_exchange_weak(state, state + READ_LOCKED, ::std::memory_order_acquire,
                                       ::std::memory_order_relaxed))
        return;
      continue;
    }

    if ((state & MASK) == MAX_READERS) {
      static constexpr core::panic::Location location{"library/std/src/sys/sync/rwlock/futex.vk", 143, 13};
      core::panicking::panic("too many active read locks on RwLock", location);
    }

    if (!has_readers_waiting(state)) {
      if (!state_.compare_exchange_weak(state, state | READERS_WAITING, ::std::memory_order_relaxed,
                                        ::std::memory_order_relaxed))
        continue;
    }

    futex_wait(&state_, state | READERS_WAITING, core::option::None);
    has_slept = true;
    state = spin_read();
  }
}

__attribute__((noinline)) void RwLock::write_contended() {
  u32 state = spin_write();
  u32 other_writers_waiting = 0;
  for (;;) {
    if (is_unlocked(state)) {
      if (state_.compare_exchange_weak(state, state | WRITE_LOCKED | other_writers_waiting,
                                       ::std::memory_order_acquire, ::std::memory_order_relaxed))
        return;
      continue;
    }

    if (!has_writers_waiting(state)) {
      if (!state_.compare_exchange_weak(state, state | WRITERS_WAITING, ::std::memory_order_relaxed,
                                        ::std::memory_order_relaxed))
        continue;
    }

    // Once this writer has waited, others may be waiting too: it takes the
    // lock with the bit still set, so its unlock wakes the next one.
    other_writers_waiting = WRITERS_WAITING;

    // Read the counter before re-checking the state: an unlock between the
    // two changes the counter, and the wait then returns at once.
    u32 seq = writer_notify_.load(::std::memory_order_acquire);
    state = state_.load(::std::memory_order_relaxed);
    if (is_unlocked(state) || !has_writers_waiting(state)) continue;

    futex_wait(&writer_notify_, seq, core::option::None);
    state = spin_write();
  }
}

__attribute__((noinline)) void RwLock::wake_writer_or_readers(u32 state) {
  if (!is_unlocked(state)) {
    static constexpr core::panic::Location location{"library/std/src/sys/sync/rwlock/futex.vk", 270, 9};
    core::panicking::panic("assertion failed: is_unlocked(state)", location);
  }

  // Only writers wait: wake one.
  if (state == WRITERS_WAITING) {
    if (state_.compare_exchange_strong(state, 0, ::std::memory_order_relaxed, ::std::memory_order_relaxed)) {
      wake_writer();
      return;
    }
  }

  // Both wait: a writer first, the readers only when no writer was woken.
  if (state == (READERS_WAITING | WRITERS_WAITING)) {
    if (!state_.compare_exchange_strong(state, READERS_WAITING, ::std::memory_order_relaxed,
                                        ::std::memory_order_relaxed))
      return;
    if (wake_writer()) return;
    state = READERS_WAITING;
  }

  if (state == READERS_WAITING) {
    if (state_.compare_exchange_strong(state, 0, ::std::memory_order_relaxed, ::std::memory_order_relaxed))
      futex_wake_all(&state_);
  }
}

bool RwLock::wake_writer() {
  writer_notify_.fetch_add(1, ::std::memory_order_release);
  return futex_wake(&writer_notify_);
}

}  // namespace vesk::std::sys::sync::rwlock::futex
