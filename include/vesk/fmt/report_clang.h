// The compile error as clang shows it. clang writes a character array in a
// template argument as a list of numbers, which would hide a computed text,
// but its error line shows the failed condition of a static assertion with the
// template arguments spelled out: the condition carries where the problem is
// (offset, the character there, the argument, its type, the trait) and the
// assertion's own text says what the problem is.
#pragma once

#include "core/src/primitive.h"
#include "vesk/fmt/args.h"
#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/trait_id.h"

namespace vesk::fmt::detail {

template <usize Offset, char Found, usize Argument, class Type, TraitId Trait>
struct Where {
  static constexpr bool never = false;
};

// The value type of argument I, or void when there is none.
template <usize I, class... A>
struct ArgumentType {
  using type = void;
};
template <usize I, class First, class... Rest>
struct ArgumentType<I, First, Rest...> {
  using type = typename ArgumentType<I - 1, Rest...>::type;
};
template <class First, class... Rest>
struct ArgumentType<0, First, Rest...> {
  using type = typename ArgTraits<First>::Value;
};

template <Problem P, class At>
constexpr bool clang_report() {
  if constexpr (P == Problem::UnmatchedClose) {
    static_assert(At::never, "unmatched `}` in the format string: write `}}` for a literal brace");
  } else if constexpr (P == Problem::Unterminated) {
    static_assert(
        At::never,
        "the format string ends inside a placeholder: expected `}` (write `{{` for a literal brace)");
  } else if constexpr (P == Problem::ExpectedColonOrClose) {
    static_assert(At::never, "expected `:` or `}` after the argument of a placeholder");
  } else if constexpr (P == Problem::BadSpec) {
    static_assert(
        At::never,
        "unknown format type or misplaced character: a format specification is "
        "`[[fill]align][sign][#][0][width][.precision][type]` with a type of `?`, `x?`, `X?`, `x`, "
        "`X`, `o`, `b`, `e`, `E` or `p`; integers, floats and text need none (write `{}` for `{:d}` "
        "or `{:s}`, `{:.2}` for `{:.2f}`)");
  } else if constexpr (P == Problem::NumberTooLarge) {
    static_assert(At::never, "a number in a placeholder is larger than 65535");
  } else if constexpr (P == Problem::MissingPrecision) {
    static_assert(At::never,
                  "expected a precision after `.`: a number, an argument (`.1$` or `.name$`) or `.*`");
  } else if constexpr (P == Problem::UnknownName) {
    static_assert(At::never, "there is no argument with this name");
  } else if constexpr (P == Problem::IndexOutOfRange) {
    static_assert(At::never, "argument index out of range (indices start at 0)");
  } else if constexpr (P == Problem::TooFewArguments) {
    static_assert(At::never, "not enough arguments for the placeholders");
  } else if constexpr (P == Problem::InvalidUtf8) {
    static_assert(At::never, "the format string is not valid UTF-8");
  } else if constexpr (P == Problem::WidthNotInteger) {
    static_assert(At::never, "a width argument must be an integer, not bool or a character");
  } else if constexpr (P == Problem::PrecisionNotInteger) {
    static_assert(At::never, "a precision argument must be an integer, not bool or a character");
  } else if constexpr (P == Problem::UnusedArgument) {
    static_assert(At::never, "an argument is never used: every argument needs a placeholder");
  } else if constexpr (P == Problem::MissingTrait) {
    static_assert(At::never,
                  "the type of the argument does not implement the trait that its placeholder asks for: "
                  "specialise vesk::core::fmt::Trait<Type> with a static fmt");
  }
  return true;
}

template <FixedString S, Diagnostic D, class... A>
struct ClangError {
  using At = Where<D.offset, (D.offset < S.size ? S.data[D.offset] : '\0'), D.argument,
                   typename ArgumentType<D.argument, A...>::type, D.trait>;
  static_assert(clang_report<D.problem, At>());
};

}  // namespace vesk::fmt::detail
