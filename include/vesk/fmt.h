// Formatting: format strings compiled into the library's binary templates at
// compile time.
//
//   vx::format<"{} + {} = {:>5}">(a, b, a + b)      -> vx::String
//   vx::format_args<"x = {:?}">(x)                  -> Arguments, for a function that takes them
//   vx::format_to<"{}\n">(sink, x)                  into a sink of one's own (vesk/fmt/sink.h)
//   vx::write_fd(1, text), vx::FdWriter(fd)         to a descriptor (vesk/fmt/fd.h)
//   vx::arg<"w">(5)                                 a named argument, for {w} or {:w$}
//
// The format strings are described in vesk/fmt/format_args.h. What formats:
// the integer types (Display, Debug, x, X, o, b, e, E), pointers ({:p}, and
// {:?} except for char pointers), bool, char32_t (a character), vx::Str,
// vx::String, string literals; C++'s char (a byte: ASCII as the character,
// others as U+FFFD, Debug '\xNN'), const char* (the NUL-terminated text;
// a null pointer prints (null)), std::string and std::string_view. Text that
// is not valid UTF-8 in the C++ types prints with U+FFFD for each invalid
// piece (Display) or "\xNN" for each invalid byte (Debug). Display of text
// honours width, precision (characters), fill and alignment.
//
// A type of one's own formats once it specialises the trait, in the
// library's namespace (where Result and Formatter are found unqualified):
//
//   template <> struct vesk::core::fmt::Display<Point> {
//     static Result fmt(const Point& p, Formatter& f) {
//       return f.write_fmt(vx::format_args<"({}, {})">(p.x, p.y));
//     }
//   };
//
// and likewise Debug (the builders: f.debug_struct("Point").field("x", p.x)
// .finish()), LowerHex, UpperHex, Octal, Binary, LowerExp, UpperExp,
// Pointer. A failed sink write must be passed on (VESK_TRY_FMT(f.pad(...))).
//
// vesk/fmt/format_args.h needs neither heap nor operating system (the
// library's core includes only it); vesk/fmt/format.h adds format.
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/fmt/arguments.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/result.h"
#include "core/src/fmt/write.h"
#include "vesk/fmt/fd.h"
#include "vesk/fmt/format.h"
#include "vesk/fmt/format_args.h"
#include "vesk/fmt/sink.h"
#include "vesk/fmt/std_string.h"
#include "vesk/text.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::core::fmt::Arguments;
using vesk::core::fmt::DynWrite;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::is_err;
using vesk::fmt::arg;
using vesk::fmt::FdWriter;
using vesk::fmt::format;
using vesk::fmt::format_args;
using vesk::fmt::format_to;
using vesk::fmt::Sink;
using vesk::fmt::write_fd;
using vesk::fmt::write_fmt;
// The result of a formatting step: FmtResult::Ok, or FmtResult::Err when the
// sink refused.
using FmtResult = vesk::core::fmt::Result;

}  // namespace vx
