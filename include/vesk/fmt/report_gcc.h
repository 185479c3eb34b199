// The compile error as g++ shows it. g++ names a class type in its error line
// with all its template arguments and writes a character array there as a
// string: using the undefined format_error with the text of the diagnostic as
// its argument makes one error whose line holds that text.
#pragma once

#include "vesk/fmt/args.h"
#include "vesk/fmt/describe.h"
#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/format_context.h"
#include "vesk/fmt/message.h"
#include "vesk/fmt/type_name.h"

namespace vesk::fmt {

// Never defined: using it is the error, and its argument says what is wrong.
template <detail::Message Text>
struct format_error;

}  // namespace vesk::fmt

namespace vesk::fmt::detail {

template <FixedString S, Diagnostic D, class... A>
constexpr Message describe_for() {
  ArgInfo infos[sizeof...(A) + 1] = {ArgTraits<A>::info()..., ArgInfo{}};
  TypeName types[sizeof...(A) + 1] = {type_name<typename ArgTraits<A>::Value>()..., TypeName{}};
  return describe(FormatContext{S.data, S.size, infos, sizeof...(A), types}, D);
}

}  // namespace vesk::fmt::detail
