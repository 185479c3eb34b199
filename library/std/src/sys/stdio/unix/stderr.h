// The raw, unbuffered standard-error writer on descriptor 2: no lock, no
// buffer. The fatal runtime error and the allocation-failure report write
// through it.
#pragma once

#include "core/src/fmt/arguments.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::stdio::unix {

class Stderr {
 public:
  // Writes every byte, retrying interrupted writes; false on any other error
  // or when the descriptor accepts nothing.
  bool write_all(const u8* bytes, usize len);
  // Formats into the descriptor, one write per piece; false when a write failed.
  bool write_fmt(core::fmt::Arguments args);
};

}  // namespace vesk::std::sys::stdio::unix
