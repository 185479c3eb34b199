// Results and options, and VESK_TRY:
//
//   vx::Result<int, vx::ParseIntError> r = vx::parse<int>("42");
//   if (r.is_ok()) use(r.value());               value()/error() read without a check
//   int n = vx::parse<int>("42").unwrap();       panics on an Err (expect(msg) too)
//   vx::Option<vx::Str> o = vx::None;            vx::Some(5), vx::Ok(x), vx::Err(e)
//   int n = VESK_TRY(vx::parse<int>(text));      returns the Err (a None) from the
//                                                enclosing function, converted to its type
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/ops/try_trait.h"
#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::core::option::None;
using vesk::core::option::Option;
using vesk::core::option::Some;
using vesk::core::result::Err;
using vesk::core::result::Ok;
using vesk::core::result::Result;

}  // namespace vx
