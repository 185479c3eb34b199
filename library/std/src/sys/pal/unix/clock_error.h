// The error of a failed clock read, with the Debug form of the I/O error it
// stands for: `Os { code, kind, message }` for an error number,
// `Error { kind: InvalidData, message: "invalid timestamp" }` for a time value
// out of range. Only the clock-read panic prints it.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::pal::unix::time {

struct ClockError {
  i32 code;  // 0 for the invalid timestamp

  static ClockError os(i32 code) { return ClockError{code}; }
  static ClockError invalid_timestamp() { return ClockError{0}; }
};

}  // namespace vesk::std::sys::pal::unix::time

namespace vesk::core::fmt {
template <>
struct Debug<std::sys::pal::unix::time::ClockError> {
  static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sys::pal::unix::time::ClockError& self, Formatter& f) {
    return fmt(&self, &f);
  }
};
}  // namespace vesk::core::fmt
