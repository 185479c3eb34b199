// What is wrong with a format string or its arguments, as found while
// compiling it; vesk/fmt/report.h turns it into the compile error.
#pragma once

#include "core/src/primitive.h"
#include "vesk/fmt/trait_id.h"

namespace vesk::fmt::detail {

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
  MissingTrait,
};

// The parts of a format specification in the order they must come; a
// specification that goes wrong has read the parts up to one of them.
enum class SpecPart : u8 { Colon, Align, Sign, Alternate, Zero, Width, Precision, Type };

inline constexpr usize NO_PLACEHOLDER = ~usize{0};

// The first problem: the byte offset in the format string where it was found,
// the placeholder it is in (the offset of its '{'), the argument it concerns,
// the last part of the specification read before a BadSpec, and the trait a
// MissingTrait lacks.
struct Diagnostic {
  Problem problem = Problem::None;
  usize offset = 0;
  usize placeholder = NO_PLACEHOLDER;
  usize argument = 0;
  SpecPart after = SpecPart::Colon;
  TraitId trait = TraitId::Display;
};

}  // namespace vesk::fmt::detail
