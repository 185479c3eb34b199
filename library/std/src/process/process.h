// Ending the process and asking for its id.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::process {

// Runs the runtime cleanup, then exits through the exit guard with `code`.
// Destructors of values on this thread's stack and of other threads do not run.
[[noreturn]] VESK_EXPORT void exit(i32 code);
// Ends the process by SIGABRT: no cleanup, no flush of standard output.
[[noreturn]] VESK_EXPORT void abort();
// The process id.
VESK_EXPORT u32 id();

}  // namespace vesk::std::process
