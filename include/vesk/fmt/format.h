// Formatting into a new String: vesk::fmt::format<"{} + {}">(a, b) gives an
// alloc::string::String. The format strings are those of vesk/fmt/format_args.h.
#pragma once

#include "alloc/src/fmt/format.h"
#include "alloc/src/string/string.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/format_args.h"

namespace vesk::fmt {

template <FixedString S, class... A>
alloc::string::String format(const A&... args) {
  return alloc::fmt::format(format_args<S>(args...));
}

}  // namespace vesk::fmt
