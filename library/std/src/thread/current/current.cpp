/*
 * Keeps each thread's own handle in one word that doubles as a state. The word goes from NONE
 * through BUSY to a raw handle when one is first asked for, or straight to a handle when a
 * parent's is adopted; the exit clean-up moves an installed handle to DESTROYED. Both installing
 * paths enable that clean-up before storing the handle, so that the slot's reference is released.
 */
#include "std/src/thread/current/current.h"

#include "core/src/panicking/panicking.h"
#include "std/src/rt/fatal.h"
#include "std/src/sys/thread_local/guard/key.h"
#include "std/src/thread/current/drop_current.h"
#include "std/src/thread/main_thread.h"

namespace vesk::std::thread::current {

constinit thread_local usize CURRENT = NONE;

namespace {

const thread::Inner* installed() {
  usize state = CURRENT;
  return state > DESTROYED ? reinterpret_cast<const thread::Inner*>(state) : nullptr;
}

}  // namespace

Thread init_current(usize state) {
  if (state == BUSY) rt::rtabort<rt::fatal::INIT_CURRENT_REENTRANT>();
  if (state == DESTROYED)
    core::panicking::panic(
        "use of std::thread::current() is not possible after the thread's local data has been destroyed");
  // A nested request for the handle while it is being made now aborts instead of recursing.
  CURRENT = BUSY;
  // Should anything below unwind, `thread` releases the handle.
  Thread thread = Thread::new_unnamed(thread_id_of_current());
  sys::thread_local_::guard::key::enable();
  CURRENT = reinterpret_cast<usize>(Thread(thread).into_raw());
  return thread;
}

Thread current_or_unnamed() {
  usize state = CURRENT;
  if (state > DESTROYED) return Thread::clone_from_raw(reinterpret_cast<const thread::Inner*>(state));
  if (state == DESTROYED) return Thread::new_unnamed(thread_id_of_current());
  return init_current(state);
}

core::option::Option<Thread> current_if_set() {
  const thread::Inner* raw = installed();
  if (raw == nullptr) return core::option::None;
  return core::option::Option<Thread>(Thread::clone_from_raw(raw));
}

core::option::Option<Str> current_name() {
  if (const thread::Inner* raw = installed()) return thread::name_of(*raw);
  u64 main = main_thread::get();
  // Until the main id is recorded both sides may be 0, and a thread without an id would pass for
  // main.
  if (main != 0 && main == id::ID) return Str("main");
  return core::option::None;
}

void install_current(Thread thread) {
  if (CURRENT != NONE) rt::rtabort<rt::fatal::CURRENT_THREAD_ALREADY_SET>();
  u64 id = thread.id().value;
  if (id::ID == 0)
    id::ID = id;
  else if (id::ID != id)
    rt::rtabort<rt::fatal::CURRENT_THREAD_ALREADY_SET>();
  sys::thread_local_::guard::key::enable();
  CURRENT = reinterpret_cast<usize>(static_cast<Thread&&>(thread).into_raw());
}

void drop_current() {
  const thread::Inner* raw = installed();
  if (raw == nullptr) return;
  // Marked first, so that code run by the release finds no handle to clone.
  CURRENT = DESTROYED;
  Thread released = Thread::from_raw(raw);
}

}  // namespace vesk::std::thread::current
