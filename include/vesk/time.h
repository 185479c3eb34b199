// Durations and clocks:
//
//   vx::Duration d = vx::Duration::from_millis(1500);   d * 3, d.checked_sub(e)
//   vx::Instant start = vx::Instant::now();  ...  start.elapsed()   monotonic
//   vx::SystemTime::now().duration_since(vx::UNIX_EPOCH)            the wall clock
//
// A Duration is seconds (u64) and nanoseconds below 10^9; {:?} prints it as
// 1.5s, 2.345678901s, 999ns. Arithmetic that overflows panics; the checked_
// forms give an Option.
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/time/duration.h"
#include "core/src/time/try_from_float_secs_error.h"
#include "std/src/time/instant.h"
#include "std/src/time/system_time.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::core::time::Duration;
using vesk::core::time::TryFromFloatSecsError;
using vesk::std::time::Instant;
using vesk::std::time::SystemTime;
using vesk::std::time::SystemTimeError;
using vesk::std::time::UNIX_EPOCH;

}  // namespace vx
