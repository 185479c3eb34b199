// Copying bytes between buffers that do not overlap. Short copies, the common
// case of formatted text, are done inline with at most two loads and stores of
// each size instead of a call.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::ptr {

inline void copy_nonoverlapping(u8* dst, const u8* src, usize n) {
  if (n >= 8) {
    if (n > 16) {
      __builtin_memcpy(dst, src, n);
      return;
    }
    u64 head, tail;
    __builtin_memcpy(&head, src, 8);
    __builtin_memcpy(&tail, src + n - 8, 8);
    __builtin_memcpy(dst, &head, 8);
    __builtin_memcpy(dst + n - 8, &tail, 8);
  } else if (n >= 4) {
    u32 head, tail;
    __builtin_memcpy(&head, src, 4);
    __builtin_memcpy(&tail, src + n - 4, 4);
    __builtin_memcpy(dst, &head, 4);
    __builtin_memcpy(dst + n - 4, &tail, 4);
  } else if (n > 0) {
    dst[0] = src[0];
    dst[n / 2] = src[n / 2];
    dst[n - 1] = src[n - 1];
  }
}

}  // namespace vesk::core::ptr
