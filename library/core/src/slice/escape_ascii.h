// EscapeAscii: the bytes of a slice, each replaced by its byte escape, yielded
// from both ends; Display writes runs that need no escape in one write_str.
#pragma once

#include "core/src/ascii/escape_default.h"
#include "core/src/export.h"
#include "core/src/fmt/traits.h"

namespace vesk::core::slice::ascii {

class VESK_EXPORT EscapeAscii {
 public:
  EscapeAscii(const u8* bytes, usize len) : p_(bytes), end_(bytes + len) {}

  Option<u8> next();
  Option<u8> next_back();

  // The bytes not yet taken into an escape, and the partly yielded escapes
  // at both ends.
  const u8* rest() const { return p_; }
  usize rest_len() const { return static_cast<usize>(end_ - p_); }
  const core::ascii::EscapeDefault& front() const { return front_; }
  const core::ascii::EscapeDefault& back() const { return back_; }

 private:
  const u8* p_;
  const u8* end_;
  core::ascii::EscapeDefault front_;
  core::ascii::EscapeDefault back_;
};

inline EscapeAscii escape_ascii(const u8* bytes, usize len) { return EscapeAscii(bytes, len); }

}  // namespace vesk::core::slice::ascii

namespace vesk::core::fmt {
template <>
struct Display<slice::ascii::EscapeAscii> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const slice::ascii::EscapeAscii& self, Formatter& f) { return fmt(&self, &f); }
};
// "EscapeAscii { .. }".
template <>
struct Debug<slice::ascii::EscapeAscii> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const slice::ascii::EscapeAscii& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
