// The primitive integer types under their library names. The target is 32-bit
// x86: pointers and usize are 4 bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace vesk {

using u8 = uint8_t;
using u16 = uint16_t;
using u32 = uint32_t;
using u64 = uint64_t;
using i8 = int8_t;
using i16 = int16_t;
using i32 = int32_t;
using i64 = int64_t;
using usize = size_t;
using isize = ptrdiff_t;

static_assert(sizeof(usize) == 4 && sizeof(void*) == 4, "32-bit target only");

// The empty value, for results and options that carry nothing.
struct Unit {
  friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace vesk
