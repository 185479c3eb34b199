// Formatting of C++'s strings: std::string and std::string_view (any
// character traits and allocator) format as the text they hold, like a
// const char* (core/src/fmt/c_types.h): Display with each invalid UTF-8 piece
// replaced by U+FFFD and padded as text (width, precision, fill, alignment);
// Debug in double quotes with the debug escapes, invalid bytes as "\xNN".
// Embedded NULs are part of the text.
#pragma once

#include <string>
#include <string_view>

#include "core/src/fmt/traits.h"
#include "core/src/str/lossy.h"

namespace vesk::core::fmt {

template <class Traits>
struct Display<::std::basic_string_view<char, Traits>> {
  static Result fmt(const ::std::basic_string_view<char, Traits>& self, Formatter& f) {
    return Display<str::lossy::Display>::fmt(
        str::lossy::Display{reinterpret_cast<const u8*>(self.data()), self.size()}, f);
  }
};
template <class Traits>
struct Debug<::std::basic_string_view<char, Traits>> {
  static Result fmt(const ::std::basic_string_view<char, Traits>& self, Formatter& f) {
    return Debug<str::lossy::Debug>::fmt(
        str::lossy::Debug{reinterpret_cast<const u8*>(self.data()), self.size()}, f);
  }
};
template <class Traits, class Alloc>
struct Display<::std::basic_string<char, Traits, Alloc>> {
  static Result fmt(const ::std::basic_string<char, Traits, Alloc>& self, Formatter& f) {
    return Display<str::lossy::Display>::fmt(
        str::lossy::Display{reinterpret_cast<const u8*>(self.data()), self.size()}, f);
  }
};
template <class Traits, class Alloc>
struct Debug<::std::basic_string<char, Traits, Alloc>> {
  static Result fmt(const ::std::basic_string<char, Traits, Alloc>& self, Formatter& f) {
    return Debug<str::lossy::Debug>::fmt(
        str::lossy::Debug{reinterpret_cast<const u8*>(self.data()), self.size()}, f);
  }
};

}  // namespace vesk::core::fmt
