/*
 * Prints both clock values as structs of raw seconds and nanoseconds, through one shared helper
 * whose output differs only in the name it is given.
 */
#include "std/src/sys/time/unix.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/num.h"
#include "std/src/sys/time/unix_debug.h"

namespace vesk::core::fmt {

namespace {
Result timespec_fmt(Str name, const std::sys::pal::unix::time::Timespec& t, Formatter& f) {
  return f.debug_struct(name).field("tv_sec", t.tv_sec).field("tv_nsec", t.tv_nsec).finish();
}
}  // namespace

// `value` must point to a live Instant: the cast from the type-erased pointer is unchecked.
Result Debug<std::sys::time::unix::Instant>::fmt(const void* value, Formatter* f) {
  const std::sys::time::unix::Instant& self = *static_cast<const std::sys::time::unix::Instant*>(value);
  return timespec_fmt("Instant", self.t, *f);
}

Result Debug<std::sys::time::unix::SystemTime>::fmt(const void* value, Formatter* f) {
  const std::sys::time::unix::SystemTime& self = *static_cast<const std::sys::time::unix::SystemTime*>(value);
  return timespec_fmt("SystemTime", self.t, *f);
}

}  // namespace vesk::core::fmt
