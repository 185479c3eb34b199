/*
 * Forwards to the C library's abort and getpid, casting the process id to u32.
 */
#include "std/src/sys/pal/unix/os.h"

#include <stdlib.h>
#include <unistd.h>

namespace vesk::std::sys::pal::unix {

void abort_internal() { ::abort(); }

u32 getpid() { return static_cast<u32>(::getpid()); }

}  // namespace vesk::std::sys::pal::unix
