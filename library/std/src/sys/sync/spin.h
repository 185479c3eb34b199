// The bounded spin before sleeping on a lock word.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::sys::sync {

inline constexpr u32 SPIN_LIMIT = 100;

// The processor's spin-wait hint.
inline void spin_loop() { __builtin_ia32_pause(); }

}  // namespace vesk::std::sys::sync
