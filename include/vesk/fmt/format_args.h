// The compiler's side of the format template: turns a format string into the
// library's binary template at compile time and builds the argument records.
// This part needs neither heap nor operating system; vesk/fmt/format.h adds
// formatting into a String.
//
//   vesk::fmt::format_args<"x = {:>5}, y = {:?}">(x, y)   -> Arguments (see below)
//   vesk::fmt::arg<"w">(5)                                 a named argument, for {w} or {:w$}
//
// Format strings follow the usual grammar:
//   {[argument][:[[fill]align][sign][#][0][width][.precision][type]]}
//   argument  := integer | identifier      width := count      precision := count | *
//   count     := integer | integer$ | identifier$
//   type      := '' | ? | x? | X? | x | X | o | b | e | E | p
// with {{ and }} for literal braces. A placeholder without an argument takes
// the next one in order; explicit indices and names do not move that counter,
// and '.*' takes two: first the precision, then the value. Numbers are at most
// 65535. Width and precision arguments are integers (not bool, not
// characters); a count above 65535 panics where the records are built. Every
// argument must be used. A malformed string, an index or name that does not
// exist, or a type that does not implement the placeholder's trait is one
// compile error whose own line says what is wrong, at which offset of the
// string, and what is accepted there or what to write instead
// (vesk/fmt/report.h).
//
// format_args returns a value that converts to core::fmt::Arguments and owns
// the argument records; like the records of compiled code it lives until the
// end of the full expression, so pass it straight to the function that takes
// the Arguments.
#pragma once

#include "core/src/char/escape.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/num.h"
#include "core/src/fmt/str_debug.h"
#include "core/src/fmt/traits.h"
#include "vesk/fmt/args.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/records.h"

namespace vesk::fmt {

// The Arguments of a format string with these arguments. See the top of this
// file for how long the result may be used.
template <FixedString S, class... A>
auto format_args(const A&... args) {
  using C = detail::Compiled<S, A...>;
  if constexpr (C::is_static) {
    return core::fmt::Arguments::new_const(Str(C::text.data, C::parsed.text_len));
  } else {
    const void* values[] = {static_cast<const void*>(&args)...};
    return [&]<usize... I>(detail::IndexSeq<I...>) {
      return detail::ArgsHolder<sizeof...(I)>{C::bytes.data,
                                              {detail::make_record<C::plan.records[I], A...>(values)...}};
    }
    (typename detail::MakeIndexSeq<C::plan.n_records>::type{});
  }
}

// The template bytes of a format string, for inspection.
template <FixedString S, class... A>
constexpr const auto& template_bytes() {
  return detail::Compiled<S, A...>::bytes;
}

}  // namespace vesk::fmt
