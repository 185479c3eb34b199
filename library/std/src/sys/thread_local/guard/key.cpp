/*
 * Hooks thread exit through one process-wide pthread key, created on first use. A thread opts in
 * by giving the key a non-null value; as it ends, the C library calls the key's destructor, which
 * drains the fallback list and then releases the current-thread handle.
 */
#include "std/src/sys/thread_local/guard/key.h"

#include <pthread.h>

#include "core/src/sync/atomic.h"

#include "std/src/rt/fatal.h"
#include "std/src/sys/thread_local/destructors/list.h"
#include "std/src/thread/current/current.h"
#include "std/src/thread/current/drop_current.h"

namespace vesk::std::sys::thread_local_::guard::key {

namespace {

// The process-wide key; 0 until created (key 0 is never kept, so that 0 can
// mean "none").
constinit core::sync::atomic::Atomic<usize> TLS_DTOR_KEY{0};

pthread_key_t create_key() {
  pthread_key_t key;
  if (::pthread_key_create(&key, &enable::run) != 0) rt::rtabort<rt::fatal::OUT_OF_TLS_KEYS>();
  return key;
}

usize lazy_key() {
  usize existing = TLS_DTOR_KEY.load(::std::memory_order_acquire);
  if (existing != 0) return existing;
  pthread_key_t key = create_key();
  if (key == 0) {
    // Made while key 0 is still held, so the system cannot hand out 0 again.
    pthread_key_t second = create_key();
    ::pthread_key_delete(key);
    if (second == 0) rt::rtabort<rt::fatal::TLS_KEY_SENTINEL>();
    key = second;
  }
  usize expected = 0;
  if (TLS_DTOR_KEY.compare_exchange_strong(expected, key, ::std::memory_order_acq_rel,
                                           ::std::memory_order_acquire))
    return key;
  // Another thread published its key first.
  ::pthread_key_delete(key);
  // The failed exchange stored the winner's key in `expected`.
  return expected;
}

}  // namespace

// pthread skips destructors for null values, so any non-null value would do.
void enable() { ::pthread_setspecific(static_cast<pthread_key_t>(lazy_key()), reinterpret_cast<void*>(1)); }

void enable::run(void*) {
  destructors::list::run();
  std::thread::current::drop_current();
}

}  // namespace vesk::std::sys::thread_local_::guard::key
