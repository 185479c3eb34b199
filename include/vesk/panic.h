// Raising a panic from C++:
//
//   vx::panic("the table is empty");
//   vx::panic_fmt(vx::format_args<"index {} out of {}">(i, n));
//
// The report on standard error names the message and the caller's file,
// line and column (vx::Location::caller() is the default last argument).
// Panics do not unwind yet: after the report the process aborts.
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/fmt/arguments.h"
#include "core/src/panic/location.h"
#include "core/src/panicking/panicking.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::core::panic::Location;
using vesk::core::panicking::panic;
using vesk::core::panicking::panic_fmt;

}  // namespace vx
