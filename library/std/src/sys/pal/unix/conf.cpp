#include "std/src/sys/pal/unix/conf.h"

#include <gnu/libc-version.h>

#include "core/src/num/int_parse.h"
#include "core/src/str/converts.h"

namespace vesk::std::sys::pal::unix::conf {

Option<GlibcVersion> parse_glibc_version(const u8* text, usize len) {
  auto valid = core::str::converts::from_utf8(text, len);
  if (valid.is_err()) return None;
  usize dot = 0;
  while (dot < len && text[dot] != '.') ++dot;
  if (dot == len) return None;
  usize end = dot + 1;
  while (end < len && text[end] != '.') ++end;
  auto major = core::num::from_ascii_radix<usize>(text, dot, 10);
  auto minor = core::num::from_ascii_radix<usize>(text + dot + 1, end - dot - 1, 10);
  if (major.is_err() || minor.is_err()) return None;
  return GlibcVersion{major.value(), minor.value()};
}

Option<GlibcVersion> glibc_version() {
  const char* text = ::gnu_get_libc_version();
  return parse_glibc_version(reinterpret_cast<const u8*>(text), __builtin_strlen(text));
}

}  // namespace vesk::std::sys::pal::unix::conf
