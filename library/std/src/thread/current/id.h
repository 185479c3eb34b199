// The current thread's id, cached per thread, and the main thread's id.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"
#include "std/src/thread/id.h"

namespace vesk::std::thread::current {

namespace id {
// The current thread's id; 0 until first asked for.
// Initial-exec: the library is loaded with the program (or early enough for
// the C library's reserve of static thread-local space), so the slot is one
// %gs-relative load away, without a call into the loader.
VESK_EXPORT extern constinit thread_local u64 ID __attribute__((tls_model("initial-exec")));
}  // namespace id

// Assigns the current thread its id: the slow path of thread_id_of_current.
VESK_EXPORT ThreadId init_current_id();

// The current thread's id, assigned on first use: after that one
// thread-local load. Never creates a handle.
inline ThreadId thread_id_of_current() {
  u64 cached = id::ID;
  if (__builtin_expect(cached != 0, 1)) return ThreadId{cached};
  return init_current_id();
}

}  // namespace vesk::std::thread::current
