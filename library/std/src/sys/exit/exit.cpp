#include "std/src/sys/exit/exit.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/src/sync/atomic.h"

#include "core/src/panicking/panicking.h"

namespace vesk::std::sys::exit {

namespace {

// The exiting thread, identified by the address of its errno: unique per live
// thread and safe to take anywhere, also in a signal handler.
constinit core::sync::atomic::Atomic<int*> EXITING_THREAD{nullptr};

}  // namespace

void unique_thread_exit() {
  int* me = __errno_location();
  int* expected = nullptr;
  if (EXITING_THREAD.compare_exchange_strong(expected, me, ::std::memory_order_acquire,
                                             ::std::memory_order_relaxed))
    return;
  if (expected == me) core::panicking::panic_nounwind("std::process::exit called re-entrantly");
  for (;;) ::pause();
}

void exit(i32 code) {
  unique_thread_exit();
  ::exit(code);
}

}  // namespace vesk::std::sys::exit
