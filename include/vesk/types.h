// The integer types and the empty value under the front end's namespace vx,
// which every public header fills with the short names of its area (see
// vesk/vesk.h).
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/num/int128.h"
#include "core/src/primitive.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::i128;
using vesk::i16;
using vesk::i32;
using vesk::i64;
using vesk::i8;
using vesk::isize;
using vesk::u128;
using vesk::u16;
using vesk::u32;
using vesk::u64;
using vesk::u8;
using vesk::Unit;
using vesk::usize;

}  // namespace vx
