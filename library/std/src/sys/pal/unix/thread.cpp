/*
 * Passes thread naming and yielding on to the C library, first fitting the name into a fixed
 * buffer.
 */
#include "std/src/sys/pal/unix/thread.h"

#include <pthread.h>
#include <sched.h>

#include "core/src/ptr/copy.h"

namespace vesk::std::sys::pal::unix::thread {

void set_name(Str name) {
  constexpr usize TASK_COMM_LEN = 16;
  char buf[TASK_COMM_LEN] = {};
  // At most 15 bytes are copied, so the zeroed buffer keeps a terminating NUL; a 20-byte name
  // loses its last 5.
  usize len = name.len() < TASK_COMM_LEN - 1 ? name.len() : TASK_COMM_LEN - 1;
  core::ptr::copy_nonoverlapping(reinterpret_cast<u8*>(buf), name.bytes(), len);
  (void)::pthread_setname_np(::pthread_self(), buf);
}

void yield_now() { ::sched_yield(); }

}  // namespace vesk::std::sys::pal::unix::thread
