/*
 * Builds thread handles, resolves their names, and parks and wakes threads through one futex word
 * per record. The word starts EMPTY (0); parking subtracts 1, giving PARKED (-1) to sleep on, or
 * EMPTY again if a wake had already left NOTIFIED (1). A wake stores NOTIFIED with release order
 * and the parker takes it with acquire, so writes made before the wake are visible after the park.
 */
#include "std/src/thread/thread.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/str_debug.h"
#include "std/src/sys/pal/unix/thread.h"
#include "std/src/sys/sync/annotate.h"
#include "std/src/thread/current/id.h"
#include "std/src/thread/main_thread.h"

namespace vesk::std::thread::thread {

using pal::unix::futex::futex_wait;
using pal::unix::futex::futex_wake;

Thread Thread::new_(ThreadId id, core::option::Option<vesk::alloc::string::String> name) {
  u8* name_ptr = nullptr;
  usize name_len = 0;
  if (name.is_some()) {
    // ThreadNameString has no destructor, so the buffer outlives this block and passes to the
    // record, whose destructor frees it.
    auto owned = thread_name_string::ThreadNameString::from(static_cast<decltype(name)&&>(name).value());
    name_ptr = const_cast<u8*>(owned.as_ptr());
    name_len = owned.len_with_nul();
  }
  return Thread(Handle::new_(id, name_ptr, name_len));
}

Thread Thread::new_unnamed(ThreadId id) { return new_(id, core::option::None); }

Inner::~Inner() {
  if (name_ptr != nullptr) thread_name_string::ThreadNameString::from_raw(name_ptr, name_len).release();
}

core::option::Option<Str> name_of(const Inner& inner) {
  if (inner.name_ptr != nullptr) return Str::from_utf8_unchecked(inner.name_ptr, inner.name_len - 1);
  // 0 means not recorded yet; until then the main thread's unnamed record has no name.
  u64 main = main_thread::get();
  if (main != 0 && main == inner.id.value) return Str("main");
  return core::option::None;
}

void set_os_thread_name(const Thread& thread) {
  auto name = thread.name();
  if (name.is_some()) sys::pal::unix::thread::set_name(name.value());
}

void Thread::park() const {
  auto& state = handle_->park_state;
  // NOTIFIED -> EMPTY consumes a pending wake; EMPTY -> PARKED goes to sleep.
  if (state.fetch_sub(1, ::std::memory_order_acquire) == NOTIFIED) return;
  for (;;) {
    // The futex sleeps only if the word still equals PARKED, so a wake landing just before this
    // call is not lost.
    futex_wait(&state, PARKED, core::option::None);
    // Set anew each round, since a failed exchange overwrites it with the value seen.
    u32 expected = NOTIFIED;
    if (state.compare_exchange_strong(expected, EMPTY, ::std::memory_order_acquire,
                                      ::std::memory_order_relaxed))
      return;
    // A spurious wake-up: still PARKED.
  }
}

void Thread::park_timeout(core::time::Duration timeout) const {
  auto& state = handle_->park_state;
  if (state.fetch_sub(1, ::std::memory_order_acquire) == NOTIFIED) {
    VESK_HAPPENS_AFTER(&state);
    return;
  }
  // One wait is enough here, but the exchange below must clear PARKED, or the next park would
  // subtract down to -2.
  futex_wait(&state, PARKED, core::option::Some(timeout));
  // Woken, notified or timed out: in every case the park is over.
  if (state.exchange(EMPTY, ::std::memory_order_acquire) == NOTIFIED) VESK_HAPPENS_AFTER(&state);
}

void Thread::wake() const {
  auto& state = handle_->park_state;
  VESK_HAPPENS_BEFORE(&state);
  // Only a sleeper needs the futex call; repeated wakes collapse into one NOTIFIED.
  if (state.exchange(NOTIFIED, ::std::memory_order_release) == PARKED) futex_wake(&state);
}

}  // namespace vesk::std::thread::thread

namespace vesk::core::fmt {

Result Debug<std::thread::Thread>::fmt(const void* value, Formatter* f) {
  const std::thread::Thread& self = *static_cast<const std::thread::Thread*>(value);
  std::thread::ThreadId id = self.id();
  option::Option<Str> name = self.name();
  return f->debug_struct("Thread").field("id", id).field("name", name).finish_non_exhaustive();
}

}  // namespace vesk::core::fmt
