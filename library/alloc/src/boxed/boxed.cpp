/*
 * Yields a usable address or does not return, so callers need no null check; size 0 never reaches
 * the allocator.
 */
#include "alloc/src/boxed/boxed.h"

#include "alloc/src/alloc/alloc.h"

namespace vesk::alloc::boxed {

u8* box_new_uninit(core::alloc::Layout layout) {
  if (layout.size == 0) return alloc::dangling(layout.align);
  u8* p = alloc::alloc(layout);
  if (p == nullptr) alloc::handle_alloc_error(layout);
  return p;
}

}  // namespace vesk::alloc::boxed
