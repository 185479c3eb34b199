// Turns the diagnostic of a format string into exactly one compile error that
// says in its own line what is wrong. The compiler's notes before it lead from
// the line that holds the format string to the error.
#pragma once

#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/report_clang.h"
#include "vesk/fmt/report_gcc.h"

namespace vesk::fmt::detail {

// Instantiated for every format string; only Report<true, ...> is an error,
// in the form that the compiler at hand shows best.
template <bool Failed, FixedString S, Diagnostic D, class... A>
struct Report {
  static constexpr bool done = true;
};

template <FixedString S, Diagnostic D, class... A>
struct Report<true, S, D, A...>
#if defined(__clang__)
    : ClangError<S, D, A...>
#else
    : format_error<describe_for<S, D, A...>()>
#endif
{
  static constexpr bool done = true;
};

}  // namespace vesk::fmt::detail
