// Location: a position in a source file, passed with every panic. The library's
// own panics carry fixed locations in the library's source tree.
#pragma once

#include <source_location>

#include "core/src/export.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::core::panic {

struct Location {
  str::Str file;
  u32 line;
  u32 col;

  // The position of the call that evaluates this default argument. GCC has
  // no column builtin; clang 14 has no std::source_location.
#if defined(__clang__)
  static constexpr Location caller(const char* file = __builtin_FILE(), u32 line = __builtin_LINE(),
                                   u32 col = __builtin_COLUMN()) {
    return Location{str::Str(file, __builtin_strlen(file)), line, col};
  }
#else
  static constexpr Location caller(::std::source_location here = ::std::source_location::current()) {
    const char* file = here.file_name();
    return Location{str::Str(file, __builtin_strlen(file)), here.line(), here.column()};
  }
#endif

  friend constexpr bool operator==(const Location&, const Location&) = default;
};

// The caller's position in its cheapest form, for hot paths that need a
// Location only when they fail: on GCC one pointer to static data, turned
// into a Location by at().
#if defined(__clang__)
struct CallerSite {
  const char* file;
  u32 line;
  u32 col;
  static constexpr CallerSite current(const char* file = __builtin_FILE(), u32 line = __builtin_LINE(),
                                      u32 col = __builtin_COLUMN()) {
    return CallerSite{file, line, col};
  }
};
constexpr Location at(const CallerSite& site) {
  return Location{str::Str(site.file, __builtin_strlen(site.file)), site.line, site.col};
}
#else
using CallerSite = ::std::source_location;
constexpr Location at(const CallerSite& site) { return Location::caller(site); }
#endif

static_assert(sizeof(Location) == 16);
static_assert(__builtin_offsetof(Location, line) == 8 && __builtin_offsetof(Location, col) == 12);

}  // namespace vesk::core::panic
