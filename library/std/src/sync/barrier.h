// Barrier: lets a fixed number of threads wait until all have arrived; the
// last one to arrive is the leader, and the barrier is ready again at once.
#pragma once

#include "core/src/fmt/traits.h"
#include "std/src/sys/sync/condvar/futex.h"
#include "std/src/sys/sync/mutex/futex.h"

namespace vesk::std::sync::barrier {

class BarrierWaitResult {
 public:
  explicit BarrierWaitResult(bool is_leader) : is_leader_(is_leader) {}
  bool is_leader() const { return is_leader_; }

 private:
  bool is_leader_;
};

class Barrier {
 public:
  constexpr explicit Barrier(usize n) : num_threads_(n) {}
  Barrier(const Barrier&) = delete;
  Barrier& operator=(const Barrier&) = delete;

  // Blocks until `n` threads have called it; a barrier for 0 or 1 threads
  // never blocks.
  VESK_EXPORT BarrierWaitResult wait();

 private:
  sys::sync::Mutex lock_;
  usize count_ = 0;
  usize generation_id_ = 0;
  sys::sync::Condvar cvar_;
  usize num_threads_;
};

}  // namespace vesk::std::sync::barrier

namespace vesk::std::sync {
using barrier::Barrier;
using barrier::BarrierWaitResult;
}  // namespace vesk::std::sync

namespace vesk::core::fmt {
// "Barrier { .. }"
template <>
struct Debug<std::sync::Barrier> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::Barrier& self, Formatter& f) { return fmt(&self, &f); }
};
// BarrierWaitResult { is_leader: .. }
template <>
struct Debug<std::sync::BarrierWaitResult> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::BarrierWaitResult& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
