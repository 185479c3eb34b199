// Thin process-level calls of the C library.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::sys::pal::unix {

// The C library's abort().
[[noreturn]] void abort_internal();
u32 getpid();

}  // namespace vesk::std::sys::pal::unix
