// Str: a borrowed text slice, a pointer and a length in bytes. It always holds
// well-formed UTF-8. The constructors from C++ strings (a literal, a pointer
// and a length, a NUL-terminated string, a char container) do not check it:
// the caller guarantees UTF-8, and text that may not be UTF-8 goes through
// core::str::converts::from_utf8 or is formatted directly (C++ strings format
// with each invalid piece replaced).
#pragma once

#include <type_traits>

#include "core/src/primitive.h"

namespace vesk::core::str {

class Str {
 public:
  constexpr Str() : ptr_(""), len_(0) {}
  // A string literal (its terminating NUL is not part of the text).
  template <usize N>
  constexpr Str(const char (&literal)[N]) : ptr_(literal), len_(N - 1) {}
  constexpr Str(const char* ptr, usize len) : ptr_(ptr), len_(len) {}
  // A NUL-terminated string, without its NUL; a null pointer gives the empty
  // text. A template, so that a literal still takes the array's length.
  template <class P>
  requires(::std::is_same_v<P, const char*> || ::std::is_same_v<P, char*>) constexpr Str(P c_str)
      : ptr_(c_str != nullptr ? c_str : ""), len_(c_str != nullptr ? __builtin_strlen(c_str) : 0) {}
  // The characters of a contiguous char container: anything whose data() is
  // a char pointer and whose size() is its length (::std::string,
  // ::std::string_view). It borrows them, like a string view.
  template <class S>
  requires requires(const S& s) {
    requires ::std::is_same_v < ::std::remove_cv_t<::std::remove_pointer_t<decltype(s.data())>>,
    char > ;
    requires ::std::is_convertible_v<decltype(s.size()), usize>;
  }
  constexpr Str(const S& chars) : ptr_(chars.data()), len_(static_cast<usize>(chars.size())) {}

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
