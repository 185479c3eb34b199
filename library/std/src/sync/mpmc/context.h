// The waiting context of a thread blocked in a channel operation: the thread
// to wake, the selection word (0 while waiting), the packet slot, and the
// thread's identity for the wakers. Reference-counted, so that wakers can
// keep it after the waiting thread has moved on.
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "std/src/sync/mpmc/select.h"
#include "std/src/thread/thread.h"
#include "std/src/time/instant.h"

namespace vesk::std::sync::mpmc::context {

using select::Selected;

struct Inner {
  thread::Thread thread;
  core::sync::atomic::Atomic<usize> select;
  core::sync::atomic::Atomic<void*> packet;
  usize thread_id;
};

static_assert(sizeof(Inner) == 16);

class VESK_EXPORT Context {
 public:
  // A context for the current thread.
  static Context new_();

  Context(const Context& other) : ptr_(other.ptr_) { ptr_->strong.fetch_add(1, ::std::memory_order_relaxed); }
  Context(Context&& other) : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  Context& operator=(const Context&) = delete;
  ~Context() {
    if (ptr_ != nullptr) release();
  }

  // Runs `f` with this thread's cached context (reset first), or a fresh
  // one when the cache is in use or already destroyed.
  template <class F>
  static decltype(auto) with(F&& f) {
    core::option::Option<Context> cached = take_cached();
    if (cached.is_none()) return f(static_cast<const Context&>(new_()));
    // Returned to the slot afterwards, also when `f` unwinds.
    struct PutBack {
      core::option::Option<Context>& cx;
      ~PutBack() { put_back(static_cast<core::option::Option<Context>&&>(cx).value()); }
    } put_back_guard{cached};
    return f(static_cast<const Context&>(cached.value()));
  }

  // Back to waiting, with no packet.
  void reset() const;
  // Claims the selection for `selected`; fails with the one that won.
  core::result::Result<Unit, Selected> try_select(Selected selected) const;
  Selected selected() const {
    return Selected::from_word(ptr_->inner.select.load(::std::memory_order_acquire));
  }
  void store_packet(void* packet) const;
  // Waits (spinning, then yielding) until a packet has been stored.
  void* wait_packet() const;
  // Parks until selected, or until the deadline, when it selects aborted.
  Selected wait_until(core::option::Option<time::Instant> deadline) const;
  // Wakes the waiting thread.
  void unpark() const { ptr_->inner.thread.wake(); }
  usize thread_id() const { return ptr_->inner.thread_id; }
  const thread::Thread& thread() const { return ptr_->inner.thread; }

 private:
  struct Allocation {
    core::sync::atomic::Atomic<usize> strong;
    core::sync::atomic::Atomic<usize> weak;
    Inner inner;
  };

  explicit Context(Allocation* ptr) : ptr_(ptr) {}
  void release();
  static core::option::Option<Context> take_cached();
  static void put_back(Context cx);

  Allocation* ptr_;
};

}  // namespace vesk::std::sync::mpmc::context
