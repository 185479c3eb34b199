// How many panics are unwinding: process-wide (with the always-abort bit) and
// per thread. The check whether this thread panics reads only the global
// count while no thread is panicking.
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::panicking::panic_count {

inline constexpr u32 ALWAYS_ABORT_BIT = 0x80000000;

// Bits 0-30: threads currently panicking; bit 31: every later panic aborts.
VESK_EXPORT extern constinit core::sync::atomic::Atomic<u32> GLOBAL_PANIC_COUNT;

// This thread's count, when some thread panics.
VESK_EXPORT bool is_zero_slow_path();

inline bool count_is_zero() {
  if ((GLOBAL_PANIC_COUNT.load(::std::memory_order_relaxed) & ~ALWAYS_ABORT_BIT) == 0) return true;
  return is_zero_slow_path();
}

}  // namespace vesk::std::panicking::panic_count

namespace vesk::std::panicking {
// Whether the current thread is unwinding from a panic.
inline bool panicking() { return !panic_count::count_is_zero(); }
}  // namespace vesk::std::panicking
