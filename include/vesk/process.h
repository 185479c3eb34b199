// Ending the process and asking for its id:
//
//   vx::process::exit(3);     runs the runtime's clean-up, then exits
//   vx::process::abort();     ends the process at once with SIGABRT
//   vx::process::id();        the process id
#pragma once

#include "vesk/detail/macros_off.h"

#include "std/src/process/process.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx::process {

using vesk::std::process::abort;
using vesk::std::process::exit;
using vesk::std::process::id;

}  // namespace vx::process
