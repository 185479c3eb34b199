// The version of the running C library.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::std::sys::pal::unix::conf {

struct GlibcVersion {
  usize major;
  usize minor;
  friend constexpr bool operator==(GlibcVersion, GlibcVersion) = default;
};

// (major, minor) of gnu_get_libc_version(), computed afresh on every call;
// none when the text is not UTF-8 or lacks two numeric pieces.
VESK_EXPORT Option<GlibcVersion> glibc_version();

// The parsing step alone: split at '.', the first two pieces as unsigned
// decimal integers, later pieces ignored.
Option<GlibcVersion> parse_glibc_version(const u8* text, usize len);

}  // namespace vesk::std::sys::pal::unix::conf
