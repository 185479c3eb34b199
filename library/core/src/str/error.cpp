/*
 * Turns a Utf8Error into one of two messages, picked by whether error_len holds a value, and
 * passes either through pad_args so that it goes out under the caller's formatter.
 */
#include "core/src/str/error.h"

#include "core/src/fmt/pad_args.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::fmt {

Result Display<str::Utf8Error>::fmt(const void* value, Formatter* f) {
  const str::Utf8Error& self = *static_cast<const str::Utf8Error*>(value);
  if (self.error_len.is_some())
    return pad_args(*f, vesk::fmt::format_args<"invalid utf-8 sequence of {} bytes from index {}">(
                            self.error_len.value(), self.valid_up_to));
  return pad_args(*f,
                  vesk::fmt::format_args<"incomplete utf-8 byte sequence from index {}">(self.valid_up_to));
}

}  // namespace vesk::core::fmt
