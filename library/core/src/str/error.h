// Utf8Error: where validation stopped and how many bytes the bad sequence
// covers (1 to 3), or no length when the input ended inside a sequence that
// could still have been completed.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"

namespace vesk::core::str {

struct Utf8Error {
  usize valid_up_to;
  option::Option<u8> error_len;
};

}  // namespace vesk::core::str

namespace vesk::core::fmt {
// "invalid utf-8 sequence of {n} bytes from index {valid}", or
// "incomplete utf-8 byte sequence from index {valid}".
template <>
struct Display<str::Utf8Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::Utf8Error& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
