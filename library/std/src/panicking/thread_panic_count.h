// This thread's panic count, read by the slow path of count_is_zero. Hidden,
// so declared apart from panic_count.h, which public headers reach.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::panicking::panic_count {

struct ThreadPanicCount {
  u32 count;
  bool running_hook;
};

extern constinit thread_local ThreadPanicCount THREAD_PANIC_COUNT;

}  // namespace vesk::std::panicking::panic_count
