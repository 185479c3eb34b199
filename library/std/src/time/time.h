// The clocks: Instant (monotonic) and SystemTime (wall clock), with Duration
// for the spans between readings.
#pragma once

#include "core/src/time/duration.h"
#include "std/src/time/instant.h"
#include "std/src/time/system_time.h"
