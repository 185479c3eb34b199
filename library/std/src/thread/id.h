// ThreadId: a non-zero 64-bit id that is never reused in the life of the process.
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"

namespace vesk::std::thread::id {

struct ThreadId {
  u64 value;

  // The next id from the process-wide counter (a 64-bit compare-and-swap loop);
  // panics "failed to generate unique thread ID: bitspace exhausted" at the end.
  VESK_EXPORT static ThreadId new_();

  friend constexpr bool operator==(ThreadId, ThreadId) = default;
};

static_assert(sizeof(ThreadId) == 8);

}  // namespace vesk::std::thread::id

namespace vesk::std::thread {
using id::ThreadId;
}  // namespace vesk::std::thread

namespace vesk::core::fmt {
// ThreadId(7)
template <>
struct Debug<std::thread::ThreadId> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::thread::ThreadId& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
