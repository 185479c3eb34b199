// Sleeping on a 32-bit word until another thread changes it and wakes us: the
// one primitive every lock and one-time cell is built on. Private to the
// process.
#pragma once

#include "core/src/export.h"
#include "core/src/sync/atomic.h"

#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/time/duration.h"

namespace vesk::std::sys::pal::unix::futex {

using Futex = core::sync::atomic::Atomic<u32>;
using SmallFutex = Futex;
using Primitive = u32;

// Sleeps while the word equals `expected`, until woken or the timeout passes.
// False only when the deadline passed; spurious wake-ups give true, so callers
// re-check their condition. A timeout whose deadline does not fit the kernel's
// 32-bit time value waits without a deadline.
VESK_EXPORT bool futex_wait(const Futex* futex, u32 expected,
                            core::option::Option<core::time::Duration> timeout);
// Wakes one thread sleeping on the word; true if one was woken.
VESK_EXPORT bool futex_wake(const Futex* futex);
// Wakes every thread sleeping on the word.
VESK_EXPORT void futex_wake_all(const Futex* futex);

}  // namespace vesk::std::sys::pal::unix::futex
