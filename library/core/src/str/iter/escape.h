// The escape iterators of a text: every character replaced by its escape,
// yielded character by character, and their Display forms.
#pragma once

#include "core/src/char/escape.h"
#include "core/src/export.h"
#include "core/src/ops/try_trait.h"
#include "core/src/str/iter/chars.h"

namespace vesk::core::str::iter {

// Which escaper a text's iterator applies to each character.
enum class EscapeKind : u8 { Debug, Default, Unicode };

template <EscapeKind Kind>
class Escape {
 public:
  explicit Escape(Str text) : chars_(text) {}

  Option<char32_t> next() {
    for (;;) {
      Option<char32_t> c = current_.next();
      if (c.is_some()) return c;
      current_ = escape_of(VESK_TRY(chars_.next()), first_);
      first_ = false;
    }
  }

  // The escape of one character at its place in the text.
  static char_::EscapeBuf escape_of(char32_t c, bool first) {
    if constexpr (Kind == EscapeKind::Debug)
      return char_::escape_debug_ext(c, {first, true, true});  // grapheme extenders only first
    else if constexpr (Kind == EscapeKind::Default)
      return char_::escape_default(c);
    else
      return char_::escape_unicode(c);
  }

  // Writes what the iterator would still yield.
  fmt::Result write_to(fmt::Formatter& f) const {
    VESK_TRY_FMT(current_.write_to(f));
    Chars rest = chars_;
    bool first = first_;
    for (Option<char32_t> c = rest.next(); c.is_some(); c = rest.next()) {
      VESK_TRY_FMT(escape_of(c.value(), first).write_to(f));
      first = false;
    }
    return fmt::Result::Ok;
  }

 private:
  Chars chars_;
  char_::EscapeBuf current_;  // empty until the first character
  bool first_ = true;
};

using EscapeDebug = Escape<EscapeKind::Debug>;
using EscapeDefault = Escape<EscapeKind::Default>;
using EscapeUnicode = Escape<EscapeKind::Unicode>;

}  // namespace vesk::core::str::iter

namespace vesk::core::str {
inline iter::EscapeDebug escape_debug(Str text) { return iter::EscapeDebug(text); }
inline iter::EscapeDefault escape_default(Str text) { return iter::EscapeDefault(text); }
inline iter::EscapeUnicode escape_unicode(Str text) { return iter::EscapeUnicode(text); }
}  // namespace vesk::core::str

namespace vesk::core::fmt {
template <str::iter::EscapeKind Kind>
struct Display<str::iter::Escape<Kind>> {
  static Result fmt(const str::iter::Escape<Kind>& self, Formatter& f) { return self.write_to(f); }
};
}  // namespace vesk::core::fmt
