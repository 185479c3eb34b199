/*
 * Turns the use of a destroyed thread-local into a panic. The message's {:?} formats an
 * AccessError, which is an empty struct, so both formatters ignore the value pointer and emit
 * fixed text.
 */
#include "std/src/thread/local.h"

#include "core/src/fmt/formatter.h"
#include "core/src/panicking/panicking.h"
#include "vesk/fmt/format_args.h"

namespace vesk::std::thread::local {

void panic_access_error(const core::panic::Location& location) {
  AccessError error;
  core::panicking::panic_fmt(
      vesk::fmt::format_args<"cannot access a Thread Local Storage value during or after destruction: {:?}">(
          error),
      location);
}

}  // namespace vesk::std::thread::local

namespace vesk::core::fmt {

Result Display<std::thread::local::AccessError>::fmt(const void*, Formatter* f) {
  return f->pad("already destroyed");
}

Result Debug<std::thread::local::AccessError>::fmt(const void*, Formatter* f) {
  return f->write_str("AccessError");
}

}  // namespace vesk::core::fmt
