// Debug of the platform time values, for the Debug forms of Instant and
// SystemTime (hidden, so declared apart from unix.h, which public headers
// reach).
#pragma once

#include "core/src/fmt/traits.h"
#include "std/src/sys/time/unix.h"

namespace vesk::core::fmt {
// `Instant { tv_sec: 5, tv_nsec: 7 }` and `SystemTime { tv_sec: .., tv_nsec: .. }`.
template <>
struct Debug<std::sys::time::unix::Instant> {
  static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sys::time::unix::Instant& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<std::sys::time::unix::SystemTime> {
  static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sys::time::unix::SystemTime& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
