// RawFd: a descriptor number as the kernel sees it, a signed 32-bit integer.
// -1 is never a valid owned or borrowed descriptor.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::os::fd::raw {

using RawFd = i32;

}  // namespace vesk::std::os::fd::raw
