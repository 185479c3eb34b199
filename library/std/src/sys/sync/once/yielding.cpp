/*
 * Waits out another thread's run by giving up the processor between checks.
 */
#include "std/src/sys/sync/once/yielding.h"

#include <sched.h>

namespace vesk::std::sys::sync::once::yielding {

void Once::wait() {
  while (state_.load(::std::memory_order_acquire) != COMPLETE) ::sched_yield();
}

}  // namespace vesk::std::sys::sync::once::yielding
