/*
 * Writes bytes as text, with U+FFFD standing for each invalid piece. Without width or precision
 * the chunks go straight out. Otherwise a first pass counts the characters to be shown and a
 * second pass over the same bytes writes them, padded when they fall short of the width. Both
 * passes must count alike, or the padding would come out wrong.
 */
#include "core/src/fmt/formatter.h"
#include "core/src/str/count.h"
#include "core/src/str/lossy.h"

namespace vesk::core::fmt {

namespace {

using str::lossy::Utf8Chunks;

constexpr Str REPLACEMENT = "\xEF\xBF\xBD";

Result write_whole(Formatter& f, const str::lossy::Display& self) {
  Utf8Chunks chunks(self.bytes, self.len);
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) return Result::Ok;
    VESK_TRY_FMT(f.write_str(chunk.value().valid));
    if (chunk.value().has_invalid()) VESK_TRY_FMT(f.write_str(REPLACEMENT));
  }
}

usize count_whole(const str::lossy::Display& self) {
  usize chars = 0;
  Utf8Chunks chunks(self.bytes, self.len);
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) return chars;
    chars += str::count::do_count_chars(chunk.value().valid) + (chunk.value().has_invalid() ? 1 : 0);
  }
}

// The bytes of valid text that hold at most `left` characters, stepping over
// each character by its lead byte as pad does; `left` drops by the count.
usize prefix_bytes(Str valid, usize& left) {
  const u8* b = valid.bytes();
  usize i = 0;
  while (i < valid.len() && left > 0) {
    u8 lead = b[i];
    // In valid text a lead byte is never 0x80 to 0xBF, so below 0xE0 means two bytes here.
    i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    --left;
  }
  return i;
}

// Writes (when `f` is given) or counts the first `limit` characters; returns
// the number of characters.
template <bool Write>
Result walk_prefix(Formatter* f, const str::lossy::Display& self, usize limit, usize& chars) {
  usize left = limit;
  Utf8Chunks chunks(self.bytes, self.len);
  while (left > 0) {
    auto chunk = chunks.next();
    if (chunk.is_none()) break;
    Str valid = chunk.value().valid;
    // Passing left by reference carries the remaining budget from one chunk to the next.
    usize n = prefix_bytes(valid, left);
    if constexpr (Write) VESK_TRY_FMT(f->write_str(valid.slice_unchecked(0, n)));
    // The replacement needs budget too: 'ab' and a bad byte give just 'ab' at limit 2, and all
    // three characters at limit 3.
    if (left > 0 && chunk.value().has_invalid()) {
      if constexpr (Write) VESK_TRY_FMT(f->write_str(REPLACEMENT));
      --left;
    }
  }
  chars = limit - left;
  return Result::Ok;
}

}  // namespace

Result Display<str::lossy::Display>::fmt(const void* value, Formatter* f) {
  const str::lossy::Display& self = *static_cast<const str::lossy::Display*>(value);
  const FormattingOptions& o = f->options();
  if ((o.flags & (flags::WIDTH | flags::PRECISION)) == 0) return write_whole(*f, self);
  bool cut = (o.flags & flags::PRECISION) != 0;
  usize chars = 0;
  if (cut)
    (void)walk_prefix<false>(nullptr, self, o.precision, chars);
  else
    chars = count_whole(self);
  auto content = [&] {
    usize written = 0;
    return cut ? walk_prefix<true>(f, self, o.precision, written) : write_whole(*f, self);
  };
  if (chars >= o.width) return content();
  // The return above keeps this difference at 1 or more: width 5 with 3 characters leaves 2 to
  // fill.
  return f->padded(static_cast<u16>(o.width - chars), Alignment::Left, content);
}

}  // namespace vesk::core::fmt
