/*
 * Prints the iterator's name with its fields elided, leaving the value pointer unread.
 */
#include "core/src/str/iter/encode_utf16.h"

#include "core/src/fmt/builders/builders.h"

namespace vesk::core::fmt {

Result Debug<str::iter::EncodeUtf16>::fmt(const void*, Formatter* f) {
  return f->debug_struct("EncodeUtf16").finish_non_exhaustive();
}

}  // namespace vesk::core::fmt
