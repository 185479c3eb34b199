// ByteStr: bytes that are usually, but not necessarily, UTF-8 text.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"

namespace vesk::core::bstr {

struct ByteStr {
  const u8* bytes;
  usize len;
};

}  // namespace vesk::core::bstr

namespace vesk::core::fmt {
// In double quotes: valid characters escaped ("\0", the byte escapes for other
// ASCII, the debug escaper with every option for the rest), invalid bytes as
// byte escapes.
template <>
struct Debug<bstr::ByteStr> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const bstr::ByteStr& self, Formatter& f) { return fmt(&self, &f); }
};
// The valid text with one U+FFFD per invalid piece, padded to the width.
template <>
struct Display<bstr::ByteStr> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const bstr::ByteStr& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
