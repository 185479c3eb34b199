/*
 * Turns a failed slicing into a panic that names the first broken rule and the byte index at
 * fault. Bounds are tested before boundaries, so an index is known to lie inside the text when its
 * character is looked up. For such an index the message also shows the character and its byte
 * range.
 */
#include "core/src/char/escape.h"
#include "core/src/panicking/panicking.h"
#include "core/src/str/slice.h"
#include "core/src/str/validations.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::str {

namespace {

// The character that contains byte `index` (not a boundary): its start, end
// and value.
struct Inside {
  usize floor;
  usize ceil;
  char32_t ch;
};

Inside inside(Str text, usize index) {
  usize floor = index;
  while (floor > 0 && !is_char_boundary(text, floor)) --floor;
  const u8* p = text.bytes() + floor;
  // Decoding moves p past the character, which gives ceil. In "a" followed by a 2-byte character,
  // index 2 gives floor 1 and ceil 3.
  char32_t c = static_cast<char32_t>(validations::next_code_point(p));
  return Inside{floor, static_cast<usize>(p - text.bytes()), c};
}

}  // namespace

void slice_error_fail_rt(Str text, usize begin, usize end, const panic::Location& location) {
  usize len = text.len();
  if (begin > len)
    panicking::panic_fmt(
        vesk::fmt::format_args<"start byte index {} is out of bounds for string of length {}">(begin, len),
        location);
  if (end > len)
    panicking::panic_fmt(
        vesk::fmt::format_args<"end byte index {} is out of bounds for string of length {}">(end, len),
        location);
  if (begin > end)
    panicking::panic_fmt(vesk::fmt::format_args<"byte range starts at {} but ends at {}">(begin, end),
                         location);
  if (!is_char_boundary(text, begin)) {
    Inside c = inside(text, begin);
    panicking::panic_fmt(vesk::fmt::format_args<
                             "start byte index {} is not a char boundary; it is inside {:?} (bytes {}..{} of "
                             "string)">(begin, c.ch, c.floor, c.ceil),
                         location);
  }
  // Relies on being called only after a failed slicing: with the other causes ruled out, end must
  // be inside a character.
  Inside c = inside(text, end);
  panicking::panic_fmt(
      vesk::fmt::format_args<"end byte index {} is not a char boundary; it is inside {:?} (bytes {}..{} of "
                             "string)">(end, c.ch, c.floor, c.ceil),
      location);
}

}  // namespace vesk::core::str
