#include "core/src/fmt/builders/pad_adapter.h"

namespace vesk::core::fmt::builders {

namespace {

constexpr Str INDENT = "    ";

// The length of the first line of p[0..len): up to and including the first
// line break, or len. Looks at one aligned 4-byte word per step: a word holds
// a line break when some byte of word ^ 0x0A0A0A0A is zero.
usize line_len(const char* p, usize len) {
  constexpr u32 LO = 0x01010101;
  constexpr u32 HI = 0x80808080;
  usize i = 0;
  for (; i < len && (reinterpret_cast<usize>(p + i) & 3) != 0; ++i)
    if (p[i] == '\n') return i + 1;
  for (; len - i >= 4; i += 4) {
    u32 w;
    __builtin_memcpy(&w, p + i, 4);
    w ^= '\n' * LO;
    if (((w - LO) & ~w & HI) != 0) break;
  }
  for (; i < len; ++i)
    if (p[i] == '\n') return i + 1;
  return len;
}

}  // namespace

Formatter PadAdapter::wrap(const Formatter& f, PadAdapter& slot, bool& on_newline) {
  slot.buf_ = f.sink();
  slot.on_newline_ = &on_newline;
  return Formatter(as_dyn_write(slot), f.options());
}

Result PadAdapter::write_str(Str text) {
  const char* p = text.data();
  usize rest = text.len();
  // One piece per line, each with its line break; an empty text writes nothing.
  while (rest > 0) {
    usize n = line_len(p, rest);
    if (*on_newline_) VESK_TRY_FMT(buf_.write_str(INDENT));
    *on_newline_ = p[n - 1] == '\n';
    VESK_TRY_FMT(buf_.write_str(Str(p, n)));
    p += n;
    rest -= n;
  }
  return Result::Ok;
}

Result PadAdapter::write_char(char32_t c) {
  if (*on_newline_) VESK_TRY_FMT(buf_.write_str(INDENT));
  *on_newline_ = c == U'\n';
  return buf_.write_char(c);
}

}  // namespace vesk::core::fmt::builders
