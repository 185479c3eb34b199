#include "core/src/str/validations.h"

#include "core/src/ops/try_trait.h"
#include "core/src/str/converts.h"
#include "core/src/str/validate_sse2.h"

namespace vesk::core::str::converts {

namespace {

using validations::is_continuation;
using validations::second_byte_ok;
using validations::utf8_char_width;

Result<Str, Utf8Error> fail(usize at, option::Option<u8> len) { return Err(Utf8Error{at, len}); }

}  // namespace

namespace {

// The exact check of one character at i, for errors and the last bytes:
// its length, or the failure.
struct Step {
  usize width;  // 0 on failure
  option::Option<u8> error_len;
};

Step exact_step(const u8* bytes, usize len, usize i) {
  u8 first = bytes[i];
  if (first < 0x80) return Step{1, option::None};
  u8 w = utf8_char_width(first);
  if (w == 0) return Step{0, u8{1}};
  if (i + 1 >= len) return Step{0, option::None};
  if (w == 2) {
    if (!is_continuation(bytes[i + 1])) return Step{0, u8{1}};
    return Step{2, option::None};
  }
  if (!second_byte_ok(first, bytes[i + 1])) return Step{0, u8{1}};
  if (i + 2 >= len) return Step{0, option::None};
  if (!is_continuation(bytes[i + 2])) return Step{0, u8{2}};
  if (w == 3) return Step{3, option::None};
  if (i + 3 >= len) return Step{0, option::None};
  if (!is_continuation(bytes[i + 3])) return Step{0, u8{3}};
  return Step{4, option::None};
}

}  // namespace

Result<Str, Utf8Error> from_utf8(const u8* bytes, usize len) {
  usize i = 0;
  if (len >= 16) {
    // Whole blocks by vector. A character may run on past their end (or the
    // error may lie in the next block): go back to the start of the last
    // character that starts before it; everything before that is valid.
    usize end = validate_sse2::valid_blocks_end(bytes, len);
    i = end >= 3 ? end - 3 : 0;
    while (i > 0 && is_continuation(bytes[i])) --i;
  }
  // The last bytes, and the exact position and length of an error.
  while (i < len) {
    Step step = exact_step(bytes, len, i);
    if (step.width == 0) return fail(i, step.error_len);
    i += step.width;
  }
  return Ok(Str::from_utf8_unchecked(bytes, len));
}

Result<StrMut, Utf8Error> from_utf8_mut(u8* bytes, usize len) {
  VESK_TRY(from_utf8(bytes, len));
  return Ok(StrMut{bytes, len});
}

}  // namespace vesk::core::str::converts
