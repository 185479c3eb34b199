// The bounded spin before sleeping on a lock word.
#pragma once

#include <atomic>

#include "core/src/primitive.h"

namespace vesk::std::sys::sync {

inline constexpr u32 SPIN_LIMIT = 100;

// The processor's spin-wait hint.
inline void spin_loop() { __builtin_ia32_pause(); }

// Re-reads `word` while `keep_spinning(value)` holds, at most SPIN_LIMIT
// times with the hint between reads; returns the last value seen.
template <class Word, class F>
u32 spin_until(const Word& word, F keep_spinning) {
  u32 spins = SPIN_LIMIT;
  for (;;) {
    u32 state = word.load(::std::memory_order_relaxed);
    if (!keep_spinning(state) || spins == 0) return state;
    spin_loop();
    --spins;
  }
}

}  // namespace vesk::std::sys::sync
