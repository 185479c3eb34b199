/*
 * Asks the running glibc for its version text and splits that into a major and a minor number.
 */
#include "std/src/sys/pal/unix/conf.h"

#include <gnu/libc-version.h>

#include "core/src/num/int_parse.h"
#include "core/src/ops/try_trait.h"
#include "core/src/str/converts.h"

namespace vesk::std::sys::pal::unix::conf {

Option<GlibcVersion> parse_glibc_version(const u8* text, usize len) {
  // Checks the whole text, including any part after the minor number that is otherwise ignored.
  VESK_TRY(core::str::converts::from_utf8(text, len).ok());
  usize dot = 0;
  while (dot < len && text[dot] != '.') ++dot;
  if (dot == len) return None;
  // The minor number ends at a second dot or at the end of the text: "2.31" and "2.31.9" both give
  // 2 and 31.
  usize end = dot + 1;
  while (end < len && text[end] != '.') ++end;
  usize major = VESK_TRY(core::num::from_ascii_radix<usize>(text, dot, 10).ok());
  usize minor = VESK_TRY(core::num::from_ascii_radix<usize>(text + dot + 1, end - dot - 1, 10).ok());
  return GlibcVersion{major, minor};
}

Option<GlibcVersion> glibc_version() {
  const char* text = ::gnu_get_libc_version();
  return parse_glibc_version(reinterpret_cast<const u8*>(text), __builtin_strlen(text));
}

}  // namespace vesk::std::sys::pal::unix::conf
