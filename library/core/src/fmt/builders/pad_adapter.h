// PadAdapter: a sink over another sink that puts four spaces at the start of
// every line written through it. Pretty debug output writes each field or entry
// through a fresh adapter, so a nested value is indented once more per level,
// continuation lines of multi-line values included.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/write.h"

namespace vesk::core::fmt::builders {

class VESK_EXPORT PadAdapter {
 public:
  PadAdapter() = default;

  // Makes `slot` an adapter over f's sink whose line state is `on_newline`, and
  // returns a formatter with f's options that writes to it. Both `slot` and
  // `on_newline` must outlive the returned formatter. The caller owns the line
  // state, so one state can span several adapters (a map's key and value).
  static Formatter wrap(const Formatter& f, PadAdapter& slot, bool& on_newline);

  // The text, with four spaces before every line that starts in it (a line
  // starts after a line break, or at the start when on a new line already).
  Result write_str(Str text);
  Result write_char(char32_t c);

 private:
  DynWrite buf_{};
  bool* on_newline_ = nullptr;
};

}  // namespace vesk::core::fmt::builders
