// A caught panic's payload: a boxed value of any type, as a fat pointer
// (data, table) whose table starts with the common header. Dropping it runs
// the value's destructor and frees its block.
#pragma once

#include "alloc/src/boxed/dyn_box.h"
#include "core/src/ptr/vtable.h"

namespace vesk::std::panic {

using Payload = vesk::alloc::boxed::Box<core::ptr::Dyn<core::ptr::VTableHeader>>;

static_assert(sizeof(Payload) == 8);

}  // namespace vesk::std::panic
