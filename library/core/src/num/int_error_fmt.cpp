// The texts of the integer parsing errors.
#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/formatter.h"
#include "core/src/num/int_parse.h"

namespace vesk::core::fmt {

namespace {

// The two texts of one kind: name serves Debug and message serves Display.
struct KindText {
  Str name;
  Str message;
};

// Both formatters below take their text from here. The switch has no default, so a new
// IntErrorKind needs its own case.
KindText text_of(::vesk::core::num::IntErrorKind kind) {
  switch (kind) {
    case ::vesk::core::num::IntErrorKind::Empty:
      return {"Empty", "cannot parse integer from empty string"};
    case ::vesk::core::num::IntErrorKind::InvalidDigit:
      return {"InvalidDigit", "invalid digit found in string"};
    case ::vesk::core::num::IntErrorKind::PosOverflow:
      return {"PosOverflow", "number too large to fit in target type"};
    case ::vesk::core::num::IntErrorKind::NegOverflow:
      return {"NegOverflow", "number too small to fit in target type"};
    case ::vesk::core::num::IntErrorKind::Zero:
      return {"Zero", "number would be zero for non-zero type"};
    case ::vesk::core::num::IntErrorKind::NotAPowerOfTwo:
      return {"NotAPowerOfTwo", "number is not a power of two"};
  }
  // Reaching this point is undefined behaviour, so kind must hold one of the six enumerators; a
  // value cast from an arbitrary byte would break that.
  __builtin_unreachable();
}

}  // namespace

// Uses pad, so the formatter's width applies to the message, unlike the bare kind name below,
// which goes out through write_str.
Result Display<::vesk::core::num::ParseIntError>::fmt(const void* value, Formatter* f) {
  const ::vesk::core::num::ParseIntError& self = *static_cast<const ::vesk::core::num::ParseIntError*>(value);
  return f->pad(text_of(self.kind).message);
}

// The struct builder formats the kind as a nested value, which gives its name and not its message.
Result Debug<::vesk::core::num::ParseIntError>::fmt(const void* value, Formatter* f) {
  const ::vesk::core::num::ParseIntError& self = *static_cast<const ::vesk::core::num::ParseIntError*>(value);
  return f->debug_struct("ParseIntError").field("kind", self.kind).finish();
}

Result Debug<::vesk::core::num::IntErrorKind>::fmt(const void* value, Formatter* f) {
  const ::vesk::core::num::IntErrorKind& self = *static_cast<const ::vesk::core::num::IntErrorKind*>(value);
  return f->write_str(text_of(self).name);
}

}  // namespace vesk::core::fmt
