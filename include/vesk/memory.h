// Owners of heap values and the growable array:
//
//   auto b = vx::Box<Point>::new_(1, 2);       one owner; move-only
//   auto r = vx::Rc<int>::new_(5);             shared in one thread; r.clone()
//   auto a = vx::Arc<int>::new_(5);            shared across threads; a.clone()
//   vx::Vec<int> v;  v.push(1);
//
// Each releases its block when the last owner is destroyed. Allocation
// failure does not return (the allocation-error hook runs, then the process
// aborts); a size that cannot be represented panics with "capacity overflow".
#pragma once

#include "vesk/detail/macros_off.h"

#include "alloc/src/boxed/box.h"
#include "alloc/src/rc/rc.h"
#include "alloc/src/sync/arc.h"
#include "alloc/src/vec/vec.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::alloc::boxed::Box;
using vesk::alloc::rc::Rc;
using vesk::alloc::sync::Arc;
using vesk::alloc::vec::Vec;

}  // namespace vx
