// Thread: a reference-counted handle to a thread's record (id, optional
// name, park word). The record's allocation comes from the C library heap,
// not the replaceable global allocator, so the allocator may itself ask for
// the current thread.
#pragma once

#include <atomic>

#include "alloc/src/string/string.h"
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
  pal::unix::futex::Futex park_state;
};

// The reference-counted allocation: the counts, then the record.
struct ThreadAllocation {
  ::std::atomic<usize> strong;
  ::std::atomic<usize> weak;
  Inner inner;
};

// 64-bit members align to 4 in structs on i386.
static_assert(sizeof(Inner) == 20 && alignof(Inner) == 4);
static_assert(__builtin_offsetof(Inner, name_ptr) == 8 && __builtin_offsetof(Inner, park_state) == 16);
// The raw form of a handle is the record, 8 bytes into the allocation.
static_assert(__builtin_offsetof(ThreadAllocation, inner) == 8 && sizeof(ThreadAllocation) == 28);

// The name of the thread behind a record: the stored name without its
// terminator; for an unnamed record of the main thread, "main".
VESK_EXPORT core::option::Option<Str> name_of(const Inner& inner);

class VESK_EXPORT Thread {
 public:
  // A new handle; panics "thread name may not contain interior null bytes".
  static Thread new_(ThreadId id, core::option::Option<vesk::alloc::string::String> name);
  static Thread new_unnamed(ThreadId id);

  Thread(const Thread& other) : ptr_(other.ptr_) { acquire_reference(); }
  Thread(Thread&& other) : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  Thread& operator=(const Thread& other) {
    Thread copy(other);
    swap(copy);
    return *this;
  }
  Thread& operator=(Thread&& other) {
    swap(other);
    return *this;
  }
  ~Thread() {
    if (ptr_ != nullptr) release_reference();
  }

  ThreadId id() const { return ptr_->inner.id; }
  // The stored name; for an unnamed handle of the main thread, "main".
  core::option::Option<Str> name() const { return name_of(ptr_->inner); }

  // Blocks until woken; only the thread that owns the handle may park on it.
  void park() const;
  // Like park, but returns after `timeout` at the latest.
  void park_timeout(core::time::Duration timeout) const;
  // Wakes the owner if it is parked, or lets its next park return at once.
  void wake() const;
  void unpark() const { wake(); }

  // The raw form (the record's address), keeping or giving up this reference.
  const Inner* as_raw() const { return &ptr_->inner; }
  const Inner* into_raw() && {
    const Inner* raw = as_raw();
    ptr_ = nullptr;
    return raw;
  }
  // Takes back one reference given up by into_raw.
  static Thread from_raw(const Inner* raw) {
    return Thread(reinterpret_cast<ThreadAllocation*>(reinterpret_cast<usize>(raw) - 8));
  }
  // A new reference to the handle whose raw form someone else owns.
  static Thread clone_from_raw(const Inner* raw) {
    Thread thread = from_raw(raw);
    thread.acquire_reference();
    return thread;
  }

  const pal::unix::futex::Futex& park_word() const { return ptr_->inner.park_state; }

 private:
  explicit Thread(ThreadAllocation* ptr) : ptr_(ptr) {}
  void swap(Thread& other) {
    ThreadAllocation* p = ptr_;
    ptr_ = other.ptr_;
    other.ptr_ = p;
  }
  // Traps past the signed maximum, as a leak of that many references cannot
  // be told from a bug.
  void acquire_reference() const {
    if (ptr_->strong.fetch_add(1, ::std::memory_order_relaxed) > 0x7FFFFFFF) __builtin_trap();
  }
  void release_reference();

  ThreadAllocation* ptr_;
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
