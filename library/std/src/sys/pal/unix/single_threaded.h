// Whether the C library knows the process to have one thread only (its
// __libc_single_threaded). While that holds no other thread exists, and only
// this thread can change it, by creating one: the C library clears the flag
// before the new thread starts, and thread creation makes every earlier
// store visible to the new thread. A lock that finds the flag set can take
// and release itself with plain stores, as the C library's own mutex does:
// no thread can compete for it or sleep on it. The locks' words are private
// to the process, so no other process shares them either.
#pragma once

#include <sys/single_threaded.h>

namespace vesk::std::sys::pal::unix {

// One byte load (acquire costs nothing more on this target). Read afresh at
// every use: the flag drops to false when this thread creates another one.
inline bool is_single_threaded() { return __atomic_load_n(&__libc_single_threaded, __ATOMIC_ACQUIRE) != 0; }

}  // namespace vesk::std::sys::pal::unix
