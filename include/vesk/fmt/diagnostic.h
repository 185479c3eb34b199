// What is wrong with a format string, turned into a compile error that says so.
#pragma once

#include "core/src/primitive.h"

namespace vesk::fmt::detail {

// What is wrong with a format string, found while compiling it.
enum class Problem : u8 {
  None,
  UnmatchedClose,
  Unterminated,
  ExpectedColonOrClose,
  BadSpec,
  NumberTooLarge,
  MissingPrecision,
  UnknownName,
  IndexOutOfRange,
  TooFewArguments,
  InvalidUtf8,
  WidthNotInteger,
  PrecisionNotInteger,
  UnusedArgument,
};

// The first problem of a format string: where it was found (a byte offset in
// the format string) and, for argument problems, which argument.
struct Diagnostic {
  Problem problem = Problem::None;
  usize offset = 0;
  usize argument = 0;
};

// Makes a problem a compile error that says what is wrong; the template
// arguments in the diagnostic's instantiation note give its place.
template <Problem P, usize ByteOffset, usize Argument>
constexpr bool report() {
  static_assert(P != Problem::UnmatchedClose,
                "invalid format string: unmatched '}' (write '}}' for a literal brace)");
  static_assert(P != Problem::Unterminated,
                "invalid format string: the string ends inside a placeholder; expected '}' (write '{{' for a "
                "literal brace)");
  static_assert(P != Problem::ExpectedColonOrClose,
                "invalid format string: expected ':' or '}' after the argument of a placeholder");
  static_assert(
      P != Problem::BadSpec,
      "invalid format string: unknown format type or misplaced character in a format specification; "
      "expected '}'");
  static_assert(P != Problem::NumberTooLarge,
                "invalid format string: a number in a placeholder is larger than 65535");
  static_assert(P != Problem::MissingPrecision, "invalid format string: expected a precision after '.'");
  static_assert(P != Problem::UnknownName, "invalid format string: there is no argument with this name");
  static_assert(P != Problem::IndexOutOfRange, "invalid format string: argument index out of range");
  static_assert(P != Problem::TooFewArguments,
                "invalid format string: not enough arguments for the placeholders");
  static_assert(P != Problem::InvalidUtf8, "invalid format string: not valid UTF-8");
  static_assert(P != Problem::WidthNotInteger, "invalid format string: a width argument must be an integer");
  static_assert(P != Problem::PrecisionNotInteger,
                "invalid format string: a precision argument must be an integer");
  static_assert(P != Problem::UnusedArgument, "invalid format string: an argument is never used");
  return true;
}

}  // namespace vesk::fmt::detail
