// The raw, unbuffered standard-error writer on descriptor 2: no lock, no
// buffer, no special case for a closed descriptor. The fatal runtime error,
// the panic report and the allocation-failure report write through it.
#pragma once

#include "core/src/fmt/arguments.h"
#include "core/src/primitive.h"
#include "std/src/io/result.h"

namespace vesk::std::sys::stdio::unix {

class Stderr {
 public:
  // One write call of at most 2147483647 bytes; the count it took.
  ::vesk::std::io::Result<usize> write(const u8* bytes, usize len);
  // Writes every byte: interrupted writes are repeated, a write that takes
  // nothing gives "failed to write whole buffer", any other error stops.
  ::vesk::std::io::Result<Unit> write_all(const u8* bytes, usize len);
  // Formats into the descriptor, one write_all per piece. The first failed
  // write's error is returned; a formatting implementation that fails on its
  // own panics.
  ::vesk::std::io::Result<Unit> write_fmt(core::fmt::Arguments args);
  // Nothing is buffered.
  ::vesk::std::io::Result<Unit> flush() { return Ok(); }
};

}  // namespace vesk::std::sys::stdio::unix
