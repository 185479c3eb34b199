/*
 * Holds the calling thread's id and the process-wide id of the main thread. In both, 0 stands for
 * not set.
 */
#include "std/src/thread/current/id.h"

#include "core/src/sync/atomic.h"
#include "std/src/thread/main_thread.h"

namespace vesk::std::thread::current {

namespace id {
constinit thread_local u64 ID = 0;
}  // namespace id

ThreadId init_current_id() {
  ThreadId fresh = ThreadId::new_();
  id::ID = fresh.value;
  return fresh;
}

}  // namespace vesk::std::thread::current

namespace vesk::std::thread::main_thread {

namespace {
constinit core::sync::atomic::Atomic<u64> MAIN_THREAD_ID{0};
}  // namespace

// Pairs with the acquire in get(): a thread that sees the id also sees what was written before it.
void set(ThreadId id) { MAIN_THREAD_ID.store(id.value, ::std::memory_order_release); }
u64 get() { return MAIN_THREAD_ID.load(::std::memory_order_acquire); }

}  // namespace vesk::std::thread::main_thread
