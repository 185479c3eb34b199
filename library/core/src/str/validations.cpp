#include "core/src/str/validations.h"

#include "core/src/str/ascii_sse2.h"
#include "core/src/str/converts.h"

namespace vesk::core::str::converts {

namespace {

using validations::is_continuation;
using validations::second_byte_ok;
using validations::utf8_char_width;

Result<Str, Utf8Error> fail(usize at, option::Option<u8> len) { return Err(Utf8Error{at, len}); }

}  // namespace

Result<Str, Utf8Error> from_utf8(const u8* bytes, usize len) {
  usize i = 0;
  while (i < len) {
    u8 first = bytes[i];
    if (first < 0x80) {
      // A lone ASCII byte between other characters is common; runs of 16 or
      // more are skipped by blocks.
      if (i + 1 < len && bytes[i + 1] >= 0x80) {
        ++i;
        continue;
      }
      i = ascii::run_end(bytes, i + 1, len);
      continue;
    }
    u8 w = utf8_char_width(first);
    if (w == 0) return fail(i, u8{1});
    if (i + 1 >= len) return fail(i, option::None);
    if (w == 2) {
      if (!is_continuation(bytes[i + 1])) return fail(i, u8{1});
    } else {
      if (!second_byte_ok(first, bytes[i + 1])) return fail(i, u8{1});
      if (i + 2 >= len) return fail(i, option::None);
      if (!is_continuation(bytes[i + 2])) return fail(i, u8{2});
      if (w == 4) {
        if (i + 3 >= len) return fail(i, option::None);
        if (!is_continuation(bytes[i + 3])) return fail(i, u8{3});
      }
    }
    i += w;
  }
  return Ok(Str::from_utf8_unchecked(bytes, len));
}

Result<StrMut, Utf8Error> from_utf8_mut(u8* bytes, usize len) {
  auto r = from_utf8(bytes, len);
  if (r.is_err()) return Err(r.error());
  return Ok(StrMut{bytes, len});
}

}  // namespace vesk::core::str::converts
