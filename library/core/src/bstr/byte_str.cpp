/*
 * Formats bytes that may not be valid UTF-8 by walking them as chunks, each a valid stretch
 * followed by a possibly empty invalid piece. Debug escapes both parts, while Display keeps the
 * valid text and replaces each invalid piece. When a width is set, Display walks the bytes once to
 * count characters and again to write them.
 */
#include "core/src/bstr/byte_str.h"

#include "core/src/ascii/escape_default.h"
#include "core/src/char/escape.h"
#include "core/src/fmt/formatter.h"
#include "core/src/str/count.h"
#include "core/src/str/lossy.h"
#include "core/src/str/validations.h"

namespace vesk::core::fmt {

Result Debug<bstr::ByteStr>::fmt(const void* value, Formatter* f) {
  const bstr::ByteStr& self = *static_cast<const bstr::ByteStr*>(value);
  VESK_TRY_FMT(f->write_char(U'"'));
  str::lossy::Utf8Chunks chunks(self.bytes, self.len);
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) break;
    const u8* p = chunk.value().valid.bytes();
    const u8* end = p + chunk.value().valid.len();
    while (p < end) {
      // Decoding also moves p past the character, which is what ends this loop.
      u32 c = str::validations::next_code_point(p);
      // Handled apart because the byte escaper would write NUL as "\x00".
      if (c == 0) {
        VESK_TRY_FMT(f->write_str("\\0"));
      } else if (c < 0x80) {
        VESK_TRY_FMT(f->write_str(ascii::escape_default(static_cast<u8>(c)).as_str()));
      } else {
        VESK_TRY_FMT(Display<char_::EscapeDebug>::fmt(char_::escape_debug(static_cast<char32_t>(c)), *f));
      }
    }
    // Each invalid byte is escaped on its own, so 0xFF becomes "\xff"; a chunk without an invalid
    // piece skips the loop.
    for (usize i = 0; i < chunk.value().invalid_len; ++i)
      VESK_TRY_FMT(f->write_str(ascii::escape_default(chunk.value().invalid_ptr[i]).as_str()));
  }
  return f->write_char(U'"');
}

namespace {

Result write_lossy(const bstr::ByteStr& self, Formatter& f) {
  str::lossy::Utf8Chunks chunks(self.bytes, self.len);
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) return Result::Ok;
    VESK_TRY_FMT(f.write_str(chunk.value().valid));
    // These three bytes are U+FFFD in UTF-8, written once however long the piece is.
    if (chunk.value().has_invalid()) VESK_TRY_FMT(f.write_str("\xEF\xBF\xBD"));
  }
}

}  // namespace

Result Display<bstr::ByteStr>::fmt(const void* value, Formatter* f) {
  const bstr::ByteStr& self = *static_cast<const bstr::ByteStr*>(value);
  usize width = f->options().width;
  if (width == 0) return write_lossy(self, *f);
  usize chars = 0;
  str::lossy::Utf8Chunks chunks(self.bytes, self.len);
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) break;
    // Counts what write_lossy will write: "ab" followed by an invalid piece is 2 + 1 = 3
    // characters, so a width of 5 leaves 2 for padding.
    chars += str::count::do_count_chars(chunk.value().valid) + (chunk.value().has_invalid() ? 1 : 0);
  }
  // Also keeps the unsigned subtraction below from wrapping.
  if (chars >= width) return write_lossy(self, *f);
  // Right alignment puts all padding before, center half (rounded down)
  // before, anything else after.
  return f->padded(static_cast<u16>(width - chars), Alignment::Left, [&] { return write_lossy(self, *f); });
}

}  // namespace vesk::core::fmt
