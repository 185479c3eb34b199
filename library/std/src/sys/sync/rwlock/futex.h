// The futex reader-writer lock: a state word (reader count in bits 0-29,
// all ones for write-locked; bit 30 readers waiting; bit 31 writers waiting)
// and a writer counter that sleeping writers wait on. Writers are preferred.
#pragma once

#include "core/src/export.h"
#include "std/src/sys/pal/unix/futex.h"
#include "std/src/sys/sync/annotate.h"

namespace vesk::std::sys::sync::rwlock::futex {

using pal::unix::futex::Futex;

class RwLock {
 public:
  static constexpr u32 READ_LOCKED = 1;
  static constexpr u32 MASK = 0x3FFFFFFF;
  static constexpr u32 WRITE_LOCKED = MASK;
  static constexpr u32 MAX_READERS = MASK - 1;
  static constexpr u32 READERS_WAITING = 0x40000000;
  static constexpr u32 WRITERS_WAITING = 0x80000000;

  static constexpr bool is_unlocked(u32 state) { return (state & MASK) == 0; }
  static constexpr bool is_write_locked(u32 state) { return (state & MASK) == WRITE_LOCKED; }
  static constexpr bool has_readers_waiting(u32 state) { return (state & READERS_WAITING) != 0; }
  static constexpr bool has_writers_waiting(u32 state) { return (state & WRITERS_WAITING) != 0; }
  // Readers may lock only while no other thread waits, so waiting writers are
  // not starved.
  // (Both waiting bits lie above the count, so this is one comparison.)
  static constexpr bool is_read_lockable(u32 state) { return state < MAX_READERS; }
  // After a sleep a reader may also join readers that hold the lock while
  // writers wait.
  static constexpr bool is_read_lockable_after_wakeup(u32 state) {
    return (state & MASK) < MAX_READERS && !has_readers_waiting(state) && !is_write_locked(state) &&
           !is_unlocked(state);
  }

  constexpr RwLock() = default;
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  bool try_read() {
    u32 state = state_.load(::std::memory_order_relaxed);
    while (is_read_lockable(state)) {
      if (state_.compare_exchange_weak(state, state + READ_LOCKED, ::std::memory_order_acquire,
                                       ::std::memory_order_relaxed)) {
        VESK_HAPPENS_AFTER(this);
        return true;
      }
    }
    return false;
  }

  void read() {
    u32 state = state_.load(::std::memory_order_relaxed);
    if (!is_read_lockable(state) ||
        !state_.compare_exchange_weak(state, state + READ_LOCKED, ::std::memory_order_acquire,
                                      ::std::memory_order_relaxed))
      read_contended();
    VESK_HAPPENS_AFTER(this);
  }

  void read_unlock() {
    VESK_HAPPENS_BEFORE(this);
    u32 state = state_.fetch_sub(READ_LOCKED, ::std::memory_order_release) - READ_LOCKED;
    // Readers never wait while only readers hold the lock: only an unlocked
    // state with waiting writers needs a wake.
    if ((state & (MASK | WRITERS_WAITING)) == WRITERS_WAITING) wake_writer_or_readers(state);
  }

  bool try_write() {
    u32 state = state_.load(::std::memory_order_relaxed);
    while (is_unlocked(state)) {
      if (state_.compare_exchange_weak(state, state + WRITE_LOCKED, ::std::memory_order_acquire,
                                       ::std::memory_order_relaxed)) {
        VESK_HAPPENS_AFTER(this);
        return true;
      }
    }
    return false;
  }

  void write() {
    u32 expected = 0;
    if (!state_.compare_exchange_strong(expected, WRITE_LOCKED, ::std::memory_order_acquire,
                                        ::std::memory_order_relaxed))
      write_contended();
    VESK_HAPPENS_AFTER(this);
  }

  void write_unlock() {
    VESK_HAPPENS_BEFORE(this);
    u32 state = state_.fetch_sub(WRITE_LOCKED, ::std::memory_order_release) - WRITE_LOCKED;
    if (has_readers_waiting(state) || has_writers_waiting(state)) wake_writer_or_readers(state);
  }

  // The words themselves, for the tests.
  const Futex& state_word() const { return state_; }
  const Futex& writer_notify_word() const { return writer_notify_; }

 private:
  VESK_EXPORT void read_contended();
  VESK_EXPORT void write_contended();
  VESK_EXPORT void wake_writer_or_readers(u32 state);
  VESK_EXPORT bool wake_writer();
  VESK_EXPORT u32 spin_write();
  VESK_EXPORT u32 spin_read();

  Futex state_{0};
  Futex writer_notify_{0};
};

static_assert(sizeof(RwLock) == 8 && alignof(RwLock) == 4);

}  // namespace vesk::std::sys::sync::rwlock::futex

namespace vesk::std::sys::sync {
using RwLock = rwlock::futex::RwLock;
}  // namespace vesk::std::sys::sync
