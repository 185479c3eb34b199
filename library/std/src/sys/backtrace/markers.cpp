#include "std/src/sys/backtrace/markers.h"

namespace vesk::std::sys::backtrace {

// The empty asm after the call keeps it from becoming a tail call.
[[gnu::noinline]] void __vesk_begin_short_backtrace(MarkerFn f, void* context) {
  f(context);
  asm volatile("" ::: "memory");
}

[[gnu::noinline]] void __vesk_end_short_backtrace(MarkerFn f, void* context) {
  f(context);
  asm volatile("" ::: "memory");
}

}  // namespace vesk::std::sys::backtrace
