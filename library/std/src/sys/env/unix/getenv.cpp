/*
 * Forwards to the C library, whose environment storage the result points into.
 */
#include "std/src/sys/env/unix/getenv.h"

#include <stdlib.h>

namespace vesk::std::sys::env::unix {

const char* getenv_raw(const char* name) { return ::getenv(name); }

}  // namespace vesk::std::sys::env::unix
