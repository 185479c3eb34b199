// Resizing a block that plain realloc cannot serve: a new aligned block, a copy
// of min(old, new) bytes, then the old block freed. On failure the old block
// is untouched and null is returned.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::sys::alloc {

u8* realloc_fallback(u8* ptr, usize old_size, usize align, usize new_size);

}  // namespace vesk::std::sys::alloc
