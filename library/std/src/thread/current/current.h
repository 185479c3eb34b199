// The current thread's handle, kept in an exported per-thread word: 0 no
// handle yet, 1 a handle is being made, 2 this thread's thread-locals are
// gone, above that the raw form of the handle (the slot owns one reference).
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "std/src/thread/current/id.h"
#include "std/src/thread/thread.h"

namespace vesk::std::thread::current {

inline constexpr usize NONE = 0;
inline constexpr usize BUSY = 1;
inline constexpr usize DESTROYED = 2;

// Initial-exec, as the id slot.
VESK_EXPORT extern constinit thread_local usize CURRENT __attribute__((tls_model("initial-exec")));

// The slow path of current(): makes and installs the handle (state NONE),
// panics after the thread-locals were destroyed, aborts on re-entry.
VESK_EXPORT Thread init_current(usize state);

// The current thread's handle (a new reference), made on first use.
inline Thread current() {
  usize state = CURRENT;
  if (state > DESTROYED) return Thread::clone_from_raw(reinterpret_cast<const thread::Inner*>(state));
  return init_current(state);
}

// Like current(), but once this thread's thread-locals are gone a fresh,
// uninstalled, unnamed handle with the thread's id.
VESK_EXPORT Thread current_or_unnamed();

// The installed handle, if any; never makes one.
VESK_EXPORT core::option::Option<Thread> current_if_set();

// The name of the current thread when it can be told without making a handle
// or an id: the installed handle's name, or "main" for the main thread.
VESK_EXPORT core::option::Option<Str> current_name();
template <class F>
decltype(auto) with_current_name(F&& f) {
  return f(current_name());
}

// On a newly started thread, before any other code: adopts the handle its
// parent made. Aborts if this thread already has a handle or another id.
VESK_EXPORT void install_current(Thread thread);

}  // namespace vesk::std::thread::current
