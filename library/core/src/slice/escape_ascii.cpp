/*
 * Yields the escaped form of a byte slice from either end, or writes it whole. What remains is
 * front_, then the source from p_ to end_, then back_. Display writes these three in that order
 * without consuming them.
 */
#include "core/src/slice/escape_ascii.h"

#include "core/src/fmt/builders/builders.h"

namespace vesk::core::slice::ascii {

Option<u8> EscapeAscii::next() {
  for (;;) {
    Option<u8> b = front_.next();
    if (b.is_some()) return b;
    // With the source used up, the remaining bytes may sit in an escape that next_back has begun.
    if (p_ == end_) return back_.next();
    front_ = core::ascii::EscapeDefault(*p_++);
  }
}

Option<u8> EscapeAscii::next_back() {
  for (;;) {
    Option<u8> b = back_.next_back();
    if (b.is_some()) return b;
    if (p_ == end_) return front_.next_back();
    back_ = core::ascii::EscapeDefault(*--end_);
  }
}

}  // namespace vesk::core::slice::ascii

namespace vesk::core::fmt {

Result Display<slice::ascii::EscapeAscii>::fmt(const void* value, Formatter* f) {
  const slice::ascii::EscapeAscii& self = *static_cast<const slice::ascii::EscapeAscii*>(value);
  VESK_TRY_FMT(f->write_str(self.front().as_str()));
  const u8* p = self.rest();
  const u8* end = p + self.rest_len();
  while (p < end) {
    // Unescaped bytes go out as one run: a, newline, b is written as a, the escape, then b.
    const u8* run = p;
    while (p < end && core::ascii::is_unescaped(*p)) ++p;
    if (p > run) VESK_TRY_FMT(f->write_str(Str::from_utf8_unchecked(run, static_cast<usize>(p - run))));
    if (p < end) VESK_TRY_FMT(f->write_str(core::ascii::escape_default(*p++).as_str()));
  }
  return f->write_str(self.back().as_str());
}

Result Debug<slice::ascii::EscapeAscii>::fmt(const void*, Formatter* f) {
  return f->debug_struct("EscapeAscii").finish_non_exhaustive();
}

}  // namespace vesk::core::fmt
