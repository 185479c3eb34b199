/*
 * Formats the error with its surrogate in lower-case hexadecimal, so code 0xD800 ends the message
 * with "d800".
 */
#include "core/src/char/decode.h"

#include "core/src/fmt/pad_args.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::fmt {

Result Display<char_::decode::DecodeUtf16Error>::fmt(const void* value, Formatter* f) {
  const char_::decode::DecodeUtf16Error& self = *static_cast<const char_::decode::DecodeUtf16Error*>(value);
  return pad_args(*f, vesk::fmt::format_args<"unpaired surrogate found: {:x}">(self.code));
}

}  // namespace vesk::core::fmt
