// Heap blocks for single values.
#pragma once

#include "core/src/alloc/layout.h"
#include "core/src/export.h"

namespace vesk::alloc::boxed {

// A new uninitialised block for one value of this layout: the dangling pointer
// for size 0, otherwise allocated; failure ends the process.
VESK_EXPORT u8* box_new_uninit(core::alloc::Layout layout);

}  // namespace vesk::alloc::boxed
