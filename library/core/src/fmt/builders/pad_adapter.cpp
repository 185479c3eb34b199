#include "core/src/fmt/builders/pad_adapter.h"

#include "core/src/slice/memchr.h"

namespace vesk::core::fmt::builders {

namespace {

constexpr Str INDENT = "    ";

// The length of the first line of p[0..len): up to and including the first
// line break, or len.
usize line_len(const char* p, usize len) {
  Option<usize> at = slice::memchr::memchr('\n', reinterpret_cast<const u8*>(p), len);
  return at.is_some() ? at.value() + 1 : len;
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
