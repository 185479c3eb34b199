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

  // The position of the call that evaluates this default argument.
  static constexpr Location caller(::std::source_location here = ::std::source_location::current()) {
    const char* file = here.file_name();
    return Location{str::Str(file, __builtin_strlen(file)), here.line(), here.column()};
  }

  friend constexpr bool operator==(const Location&, const Location&) = default;
};

static_assert(sizeof(Location) == 16);
static_assert(__builtin_offsetof(Location, line) == 8 && __builtin_offsetof(Location, col) == 12);

}  // namespace vesk::core::panic
