// Library texts as C++ strings, for assertions.
#pragma once

#include <string>

#include "vesk/fmt/format.h"

namespace vesk_test {

inline std::string to_std(vesk::Str s) { return std::string(s.data(), s.len()); }
inline std::string to_std(const vesk::alloc::string::String& s) { return to_std(s.as_str()); }

// The text of one placeholder applied to one value, e.g. formatted<"{:?}">(v).
template <vesk::fmt::FixedString F, class... A>
std::string formatted(const A&... args) {
  return to_std(vesk::fmt::format<F>(args...));
}

}  // namespace vesk_test
