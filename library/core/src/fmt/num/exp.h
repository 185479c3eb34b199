// Scientific notation of integers: the magnitude's digits as d.ddd, then "e"
// (or "E") and the exponent. Without a precision trailing zeros are dropped;
// with one, digits are rounded half to even or zeros are added.
#pragma once

#include "core/src/fmt/formatter.h"
#include "core/src/num/int128.h"

namespace vesk::core::fmt::num::imp {

Result exp_u32(u32 n, bool is_nonnegative, bool upper, Formatter& f);
Result exp_u64(u64 n, bool is_nonnegative, bool upper, Formatter& f);
Result exp_u128(core::num::u128 n, bool is_nonnegative, bool upper, Formatter& f);

}  // namespace vesk::core::fmt::num::imp
