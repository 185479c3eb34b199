// System: the allocator policy of the C library heap itself (the system
// allocator behind the entry points), bypassing the replaceable global
// allocator; for blocks that a replacement global allocator may itself need,
// such as the thread handle. Same contract as Global (global.h).
#pragma once

#include "alloc/src/alloc/alloc.h"

namespace vesk::alloc::alloc {

struct System {
  static u8* allocate(Layout layout) {
    if (layout.size == 0) return dangling(layout.align);
    u8* p = __veskc::__rdl_alloc(layout.size, layout.align);
    if (p == nullptr) handle_alloc_error(layout);
    return p;
  }
  static void deallocate(u8* ptr, Layout layout) {
    if (layout.size != 0) __veskc::__rdl_dealloc(ptr, layout.size, layout.align);
  }
};

}  // namespace vesk::alloc::alloc
