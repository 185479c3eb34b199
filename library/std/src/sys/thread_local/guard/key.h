// The exit clean-up of a thread: a pthread key whose destructor runs the
// fallback destructor list and releases the thread's handle. One key serves
// the whole process; each thread that needs the clean-up sets its value.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::thread_local_::guard::key {

// The key's destructor, run by the C library as a thread ends.
struct enable {
  VESK_EXPORT static void run(void* value);
};

// Makes sure this thread's exit clean-up will run. Aborts "out of TLS keys"
// when no key can be made.
// (The function and the class share the name; the class is reached as
// `enable::run`.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
VESK_EXPORT void enable();
#pragma GCC diagnostic pop

}  // namespace vesk::std::sys::thread_local_::guard::key
