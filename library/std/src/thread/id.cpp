#include "std/src/thread/id.h"

#include "core/src/sync/atomic.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"
#include "std/src/thread/id_counter.h"

namespace vesk::std::thread::id {

// The last id handed out; 0 before the first.
constinit core::sync::atomic::Atomic<u64> COUNTER{0};

namespace {
#if !defined(__clang__)
// (clang's generic query assumes the 4-byte alignment of 64-bit values on
// i386; the aligned atomic is lock-free there too.)
static_assert(core::sync::atomic::Atomic<u64>::is_always_lock_free);
#endif
}  // namespace

ThreadId ThreadId::new_() {
  u64 last = COUNTER.load(::std::memory_order_relaxed);
  for (;;) {
    if (last == ~u64{0}) core::panicking::panic("failed to generate unique thread ID: bitspace exhausted");
    if (COUNTER.compare_exchange_weak(last, last + 1, ::std::memory_order_relaxed,
                                      ::std::memory_order_relaxed))
      return ThreadId{last + 1};
  }
}

}  // namespace vesk::std::thread::id

namespace vesk::core::fmt {

Result Debug<std::thread::ThreadId>::fmt(const void* value, Formatter* f) {
  const std::thread::ThreadId& self = *static_cast<const std::thread::ThreadId*>(value);
  return f->debug_tuple("ThreadId").field(self.value).finish();
}

}  // namespace vesk::core::fmt
