// Integer parsing, for every integer type:
//
//   vx::parse<int>("-17")               decimal: Ok(-17)
//   vx::from_str_radix<vx::u32>("ff", 16) Ok(255)
//
// The text is an optional sign ("+", or "-" for signed types) followed by
// digits, nothing else; the error's kind says what went wrong first
// (Empty, InvalidDigit, PosOverflow, NegOverflow). A radix outside 2 to 36
// panics.
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/num/error.h"
#include "core/src/num/int_parse.h"
#include "core/src/str/str.h"
#include "vesk/result.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::core::num::from_str_radix;
using vesk::core::num::IntErrorKind;
using vesk::core::num::ParseIntError;
// A checked integer conversion met a value outside the target type.
using vesk::core::num::error::TryFromIntError;

// The decimal value of text.
template <class T>
Result<T, ParseIntError> parse(vesk::Str text) {
  return vesk::core::num::from_str_radix<T>(text, 10);
}

}  // namespace vx
