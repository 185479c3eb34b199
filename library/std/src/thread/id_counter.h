// The process-wide counter behind ThreadId::new_() (hidden, so declared apart
// from id.h, which public headers reach; the tests set it).
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/primitive.h"

namespace vesk::std::thread::id {

extern constinit core::sync::atomic::Atomic<u64> COUNTER;

}  // namespace vesk::std::thread::id
