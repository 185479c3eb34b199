/*
 * Threads are counted under one lock, and the arrival that completes the count starts a new
 * generation, which frees the others. The Debug forms show the leader flag but none of the
 * barrier's own state.
 */
#include "std/src/sync/barrier.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/formatter.h"

namespace vesk::std::sync::barrier {

BarrierWaitResult Barrier::wait() {
  lock_.lock();
  // Waiters compare generations because count_ is already back to 0, or counting the next round,
  // when they wake.
  usize generation = generation_id_;
  ++count_;
  bool leader = count_ >= num_threads_;
  if (!leader) {
    // Wake-ups may be spurious: only a new generation releases the waiters.
    while (generation == generation_id_) cvar_.wait(lock_);
  } else {
    // With num_threads_ at 3, the first two arrivals make count_ 1 and 2 and wait; the third makes
    // it 3, resets it and wakes both.
    count_ = 0;
    ++generation_id_;
    cvar_.notify_all();
  }
  lock_.unlock();
  return BarrierWaitResult(leader);
}

}  // namespace vesk::std::sync::barrier

namespace vesk::core::fmt {

Result Debug<std::sync::Barrier>::fmt(const void*, Formatter* f) {
  return f->debug_struct("Barrier").finish_non_exhaustive();
}

Result Debug<std::sync::BarrierWaitResult>::fmt(const void* value, Formatter* f) {
  const std::sync::BarrierWaitResult& self = *static_cast<const std::sync::BarrierWaitResult*>(value);
  bool is_leader = self.is_leader();
  return f->debug_struct("BarrierWaitResult").field("is_leader", is_leader).finish();
}

}  // namespace vesk::core::fmt
