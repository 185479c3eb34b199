#include "core/src/str/lossy.h"

#include "core/src/str/ascii_sse2.h"
#include "core/src/str/validate_sse2.h"
#include "core/src/str/validations.h"

namespace vesk::core::str::lossy {

namespace {
using validations::is_continuation;
using validations::second_byte_ok;
using validations::utf8_char_width;
}  // namespace

Option<Utf8Chunk> Utf8Chunks::next() {
  if (len_ == 0) return None;
  const u8* s = source_;
  usize n = len_;
  // Past the end reads as 0, which is not a continuation byte.
  auto at = [&](usize k) -> u8 { return k < n ? s[k] : 0; };

  usize i = 0;
  usize valid_up_to = 0;
  if (n >= 16) {
    // A long valid prefix goes by vector; the chunk's end is found from the
    // last character boundary before the blocks' end.
    usize end = validate_sse2::valid_blocks_end(s, n);
    i = end >= 3 ? end - 3 : 0;
    while (i > 0 && is_continuation(s[i])) --i;
    valid_up_to = i;
  }
  while (i < n) {
    u8 first = s[i++];
    if (first < 0x80) {
      i = ascii::run_end(s, i, n);
      valid_up_to = i;
      continue;
    }
    u8 w = utf8_char_width(first);
    if (w == 0) break;
    if (w == 2) {
      if (!is_continuation(at(i))) break;
      ++i;
    } else {
      if (!second_byte_ok(first, at(i))) break;
      ++i;
      if (!is_continuation(at(i))) break;
      ++i;
      if (w == 4) {
        if (!is_continuation(at(i))) break;
        ++i;
      }
    }
    valid_up_to = i;
  }
  Utf8Chunk chunk{Str::from_utf8_unchecked(s, valid_up_to), s + valid_up_to, i - valid_up_to};
  source_ = s + i;
  len_ = n - i;
  return chunk;
}

}  // namespace vesk::core::str::lossy
