// A caught panic's payload: a boxed value of any type, as a fat pointer.
#pragma once

#include "core/src/ptr/vtable.h"

namespace vesk::std::panic {

struct Payload {
  void* data;
  const core::ptr::VTableHeader* vtable;
};

static_assert(sizeof(Payload) == 8);

}  // namespace vesk::std::panic
