/*
 * Defines the process-wide and per-thread panic counters, both starting at zero.
 */
#include "std/src/panicking/panic_count.h"

#include "std/src/panicking/thread_panic_count.h"

namespace vesk::std::panicking::panic_count {

constinit core::sync::atomic::Atomic<u32> GLOBAL_PANIC_COUNT{0};
constinit thread_local ThreadPanicCount THREAD_PANIC_COUNT{0, false};

// Another thread may have raised the global count, so this thread's own decides.
__attribute__((noinline)) bool is_zero_slow_path() { return THREAD_PANIC_COUNT.count == 0; }

}  // namespace vesk::std::panicking::panic_count
