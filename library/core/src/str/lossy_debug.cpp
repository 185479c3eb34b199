/*
 * Writes a byte view between double quotes, chunk by chunk: the valid run goes through the text
 * escaper, then each invalid byte is spelled out in hexadecimal.
 */
#include "core/src/fmt/escaped_run.h"
#include "core/src/fmt/str_debug.h"
#include "core/src/str/lossy.h"

namespace vesk::core::fmt {

Result Debug<str::lossy::Debug>::fmt(const void* value, Formatter* f) {
  const str::lossy::Debug& self = *static_cast<const str::lossy::Debug*>(value);
  constexpr char HEX[] = "0123456789ABCDEF";
  VESK_TRY_FMT(f->write_char(U'"'));
  str::lossy::Utf8Chunks chunks(self.bytes, self.len);
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) break;
    VESK_TRY_FMT(write_escaped_run(*f, chunk.value().valid, {true, false, true}));
    for (usize i = 0; i < chunk.value().invalid_len; ++i) {
      u8 b = chunk.value().invalid_ptr[i];
      // High nibble first: 0xC3 picks digits 12 and 3, giving \xC3. There is no terminator, so the
      // length is passed.
      char esc[4] = {'\\', 'x', HEX[b >> 4], HEX[b & 15]};
      VESK_TRY_FMT(f->write_str(Str(esc, 4)));
    }
  }
  return f->write_char(U'"');
}

}  // namespace vesk::core::fmt
