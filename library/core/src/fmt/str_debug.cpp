// Debug of text: the text in double quotes with the debug escapes (grapheme
// extenders and the double quote escaped, the single quote not). Runs that
// need no escape are written with one write_str each.
#include "core/src/fmt/str_debug.h"
#include "core/src/char/escape.h"
#include "core/src/fmt/escaped_run.h"
#include "core/src/fmt/str_debug_sse2.h"
#include "core/src/str/validations.h"

namespace vesk::core::fmt {

Result write_escaped_run(Formatter& f, Str text, char_::EscapeDebugExtConfig config) {
  const u8* bytes = text.bytes();
  usize len = text.len();
  usize run_start = 0;
  usize i = 0;
  while (i < len) {
    // Most bytes need no attention: printable ASCII other than \ and ".
    i += str_debug_sse2::clean_prefix(bytes + i, len - i);
    if (i == len) break;
    const u8* p = bytes + i;
    char32_t c = static_cast<char32_t>(str::validations::next_code_point(p));
    usize next = static_cast<usize>(p - bytes);
    char_::EscapeDebug e = char_::escape_debug_ext(c, config);
    if (!e.is_unescaped()) {
      if (i > run_start) VESK_TRY_FMT(f.write_str(text.slice_unchecked(run_start, i)));
      VESK_TRY_FMT(f.write_str(e.text()));
      run_start = next;
    }
    i = next;
  }
  if (len > run_start) VESK_TRY_FMT(f.write_str(text.slice_unchecked(run_start, len)));
  return Result::Ok;
}

Result Debug<Str>::fmt(const void* value, Formatter* f) {
  const Str& self = *static_cast<const Str*>(value);
  VESK_TRY_FMT(f->write_char(U'"'));
  VESK_TRY_FMT(write_escaped_run(*f, self, {true, false, true}));
  return f->write_char(U'"');
}

}  // namespace vesk::core::fmt
