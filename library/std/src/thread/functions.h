// Parking the current thread.
#pragma once

#include "core/src/export.h"
#include "core/src/time/duration.h"

namespace vesk::std::thread::functions {

// Blocks until the current thread's handle is woken (or spuriously).
VESK_EXPORT void park();
// The same, for at most `timeout`.
VESK_EXPORT void park_timeout(core::time::Duration timeout);
VESK_EXPORT void park_timeout_ms(u32 ms);

}  // namespace vesk::std::thread::functions

namespace vesk::std::thread {
using functions::park;
using functions::park_timeout;
using functions::park_timeout_ms;
}  // namespace vesk::std::thread
