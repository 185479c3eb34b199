// Str: a borrowed text slice, a pointer and a length in bytes. It always holds
// well-formed UTF-8; constructors that take unchecked bytes say so.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::str {

class Str {
 public:
  constexpr Str() : ptr_(""), len_(0) {}
  // A string literal (its terminating NUL is not part of the text).
  template <usize N>
  constexpr Str(const char (&literal)[N]) : ptr_(literal), len_(N - 1) {}
  constexpr Str(const char* ptr, usize len) : ptr_(ptr), len_(len) {}

  // The caller guarantees that the bytes are UTF-8.
  static Str from_utf8_unchecked(const u8* ptr, usize len) {
    return Str(reinterpret_cast<const char*>(ptr), len);
  }

  constexpr const char* data() const { return ptr_; }
  const u8* bytes() const { return reinterpret_cast<const u8*>(ptr_); }
  constexpr usize len() const { return len_; }
  constexpr bool is_empty() const { return len_ == 0; }

  // Bytes [begin, end); the caller guarantees character boundaries.
  constexpr Str slice_unchecked(usize begin, usize end) const { return Str(ptr_ + begin, end - begin); }

  friend constexpr bool operator==(Str a, Str b) {
    if (a.len_ != b.len_) return false;
    for (usize i = 0; i < a.len_; ++i)
      if (a.ptr_[i] != b.ptr_[i]) return false;
    return true;
  }

 private:
  const char* ptr_;
  usize len_;
};

static_assert(sizeof(Str) == 8);

// A mutable text slice: bytes that hold UTF-8 and may be changed in place
// (keeping them UTF-8 is the writer's duty).
struct StrMut {
  u8* ptr;
  usize len;
  Str as_str() const { return Str::from_utf8_unchecked(ptr, len); }
};

}  // namespace vesk::core::str

namespace vesk {
using core::str::Str;
}  // namespace vesk
