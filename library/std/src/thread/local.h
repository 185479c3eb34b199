// AccessError: a thread-local was used after its destructor ran.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/panic/location.h"

namespace vesk::std::thread::local {

struct AccessError {};

// "cannot access a Thread Local Storage value during or after destruction:
// AccessError", at `location`.
[[noreturn]] VESK_EXPORT void panic_access_error(
    const core::panic::Location& location = core::panic::Location::caller());

}  // namespace vesk::std::thread::local

namespace vesk::core::fmt {
// "already destroyed"
template <>
struct Display<std::thread::local::AccessError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::thread::local::AccessError& self, Formatter& f) { return fmt(&self, &f); }
};
// "AccessError"
template <>
struct Debug<std::thread::local::AccessError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::thread::local::AccessError& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
