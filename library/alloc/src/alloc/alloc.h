// The fixed-name allocation entry points and the library's calls through them.
// Compiled programs call the __veskc names directly; callers never pass a size
// of 0 (zero-size requests get a dangling pointer equal to the alignment).
#pragma once

#include "core/src/alloc/layout.h"
#include "core/src/export.h"
#include "core/src/primitive.h"

namespace __veskc {

using vesk::u8;
using vesk::usize;

VESK_EXPORT u8* __vesk_alloc(usize size, usize align);
VESK_EXPORT void __vesk_dealloc(u8* ptr, usize size, usize align);
// Null on failure; the old block is then untouched.
VESK_EXPORT u8* __vesk_realloc(u8* ptr, usize old_size, usize align, usize new_size);
VESK_EXPORT u8* __vesk_alloc_zeroed(usize size, usize align);
[[noreturn]] VESK_EXPORT void __vesk_alloc_error_handler(usize size, usize align);
// An empty marker; allocation paths call it just before allocating.
VESK_EXPORT void __vesk_no_alloc_shim_is_unstable_v2();

// The system allocator.
VESK_EXPORT u8* __rdl_alloc(usize size, usize align);
VESK_EXPORT void __rdl_dealloc(u8* ptr, usize size, usize align);
VESK_EXPORT u8* __rdl_realloc(u8* ptr, usize old_size, usize align, usize new_size);
VESK_EXPORT u8* __rdl_alloc_zeroed(usize size, usize align);
// An alternative failure handler that the library itself never calls: the
// non-unwinding panic "memory allocation of {size} bytes failed".
[[noreturn]] VESK_EXPORT void __rdl_alloc_error_handler(usize size, usize align);

}  // namespace __veskc

namespace vesk::alloc::alloc {

using core::alloc::Layout;

// Ends the process through the allocation-error hook; never returns.
[[noreturn]] VESK_EXPORT void handle_alloc_error(Layout layout);

inline u8* alloc(Layout layout) {
  __veskc::__vesk_no_alloc_shim_is_unstable_v2();
  return __veskc::__vesk_alloc(layout.size, layout.align);
}
inline u8* alloc_zeroed(Layout layout) {
  __veskc::__vesk_no_alloc_shim_is_unstable_v2();
  return __veskc::__vesk_alloc_zeroed(layout.size, layout.align);
}
inline void dealloc(u8* ptr, Layout layout) { __veskc::__vesk_dealloc(ptr, layout.size, layout.align); }
inline u8* realloc(u8* ptr, Layout layout, usize new_size) {
  return __veskc::__vesk_realloc(ptr, layout.size, layout.align, new_size);
}

// The dangling address of a zero-size allocation: the alignment itself.
inline u8* dangling(usize align) { return reinterpret_cast<u8*>(align); }

}  // namespace vesk::alloc::alloc
