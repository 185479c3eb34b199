// Format strings compiled into the library's binary templates:
//
//   vesk::fmt::format_args<"x = {:>5}, y = {:?}">(x, y)   -> Arguments
//   vesk::fmt::format<"{} + {}">(a, b)                     -> alloc::string::String
//   vesk::fmt::arg<"w">(5)                                 a named argument, for {w} or {:w$}
//
// vesk/fmt/format_args.h describes the format strings and needs neither heap
// nor operating system (the library's core includes only it);
// vesk/fmt/format.h adds formatting into a String.
#pragma once

#include "vesk/fmt/format.h"
#include "vesk/fmt/format_args.h"
