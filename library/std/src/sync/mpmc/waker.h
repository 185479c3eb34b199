// The identity the channel wakers compare: the address of a one-byte
// thread-local, unique among live threads and free to obtain.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::sync::mpmc::waker {

VESK_EXPORT usize current_thread_id();

}  // namespace vesk::std::sync::mpmc::waker
