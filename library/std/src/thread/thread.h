// Thread: a reference-counted handle to a thread's record (id, optional
// name, park word). The record's counted block comes from the C library heap,
// not the replaceable global allocator, so the allocator may itself ask for
// the current thread.
#pragma once

#include <atomic>

#include "alloc/src/alloc/system.h"
#include "alloc/src/string/string.h"
#include "alloc/src/sync/arc.h"
#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/time/duration.h"
#include "std/src/sys/pal/unix/futex.h"
#include "std/src/thread/id.h"
#include "std/src/thread/thread_name_string.h"

namespace vesk::std::thread::thread {

namespace pal = sys::pal;

// The park word, a signed 32-bit value kept in an unsigned futex word.
inline constexpr u32 EMPTY = 0;
inline constexpr u32 NOTIFIED = 1;
inline constexpr u32 PARKED = static_cast<u32>(-1);

struct Inner {
  ThreadId id;
  // The name's buffer and length with terminator; null for no name.
  u8* name_ptr;
  usize name_len;
  // Changed through shared handles, as atomics are.
  mutable pal::unix::futex::Futex park_state;

  Inner(ThreadId thread_id, u8* name, usize len)
      : id(thread_id), name_ptr(name), name_len(len), park_state(EMPTY) {}
  Inner(const Inner&) = delete;
  Inner& operator=(const Inner&) = delete;
  // Frees the name's buffer.
  VESK_EXPORT ~Inner();
};

// 64-bit members align to 4 in structs on i386.
static_assert(sizeof(Inner) == 20 && alignof(Inner) == 4);
static_assert(__builtin_offsetof(Inner, name_ptr) == 8 && __builtin_offsetof(Inner, park_state) == 16);
// The counted block: strong count, weak count, then the record; the raw form
// of a handle is the record, 8 bytes into the block.
static_assert(__builtin_offsetof(vesk::alloc::sync::ArcInner<Inner>, storage) == 8 &&
              sizeof(vesk::alloc::sync::ArcInner<Inner>) == 28);

// The name of the thread behind a record: the stored name without its
// terminator; for an unnamed record of the main thread, "main".
VESK_EXPORT core::option::Option<Str> name_of(const Inner& inner);

class VESK_EXPORT Thread {
  using Handle = vesk::alloc::sync::Arc<Inner, vesk::alloc::alloc::System>;

 public:
  // A new handle; panics "thread name may not contain interior null bytes".
  static Thread new_(ThreadId id, core::option::Option<vesk::alloc::string::String> name);
  static Thread new_unnamed(ThreadId id);

  Thread(const Thread& other) : handle_(other.handle_.clone()) {}
  Thread(Thread&& other) = default;
  Thread& operator=(const Thread& other) {
    handle_ = other.handle_.clone();
    return *this;
  }
  Thread& operator=(Thread&& other) = default;

  ThreadId id() const { return handle_->id; }
  // The stored name; for an unnamed handle of the main thread, "main".
  core::option::Option<Str> name() const { return name_of(*handle_); }

  // Blocks until woken; only the thread that owns the handle may park on it.
  void park() const;
  // Like park, but returns after `timeout` at the latest.
  void park_timeout(core::time::Duration timeout) const;
  // Wakes the owner if it is parked, or lets its next park return at once.
  void wake() const;
  void unpark() const { wake(); }

  // The raw form (the record's address), keeping or giving up this reference.
  const Inner* as_raw() const { return handle_.as_ptr(); }
  const Inner* into_raw() && { return static_cast<Handle&&>(handle_).into_raw(); }
  // Takes back one reference given up by into_raw.
  static Thread from_raw(const Inner* raw) { return Thread(Handle::from_raw(raw)); }
  // A new reference to the handle whose raw form someone else owns.
  static Thread clone_from_raw(const Inner* raw) {
    Handle borrowed = Handle::from_raw(raw);
    Thread thread(borrowed.clone());
    (void)static_cast<Handle&&>(borrowed).into_raw();
    return thread;
  }

  const pal::unix::futex::Futex& park_word() const { return handle_->park_state; }

 private:
  explicit Thread(Handle handle) : handle_(static_cast<Handle&&>(handle)) {}

  Handle handle_;
};

static_assert(sizeof(Thread) == 4);

// Gives the calling operating-system thread the handle's name ("main" for
// the main thread's unnamed handle); other unnamed handles change nothing.
VESK_EXPORT void set_os_thread_name(const Thread& thread);

}  // namespace vesk::std::thread::thread

namespace vesk::std::thread {
using thread::Thread;
}  // namespace vesk::std::thread

namespace vesk::core::fmt {
// Thread { id: ThreadId(1), name: Some("main"), .. }
template <>
struct Debug<std::thread::Thread> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::thread::Thread& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
