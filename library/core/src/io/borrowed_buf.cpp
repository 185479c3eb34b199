/*
 * Formats a BorrowedBuf by its init flag and two byte counts, so the region's bytes, perhaps never
 * written, are not read. It also holds the panic behind the cursor's append.
 */
#include "core/src/io/borrowed_buf.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"

namespace vesk::core::io::borrowed_buf {

// append calls this before its memcpy, so nothing is copied or counted on overflow.
void BorrowedCursor::append_overflow() { panicking::panic("appended bytes exceed the cursor's capacity"); }

}  // namespace vesk::core::io::borrowed_buf

namespace vesk::core::fmt {

Result Debug<io::borrowed_buf::BorrowedBuf>::fmt(const void* value, Formatter* f) {
  const auto& self = *static_cast<const io::borrowed_buf::BorrowedBuf*>(value);
  bool init = self.is_init();
  usize filled = self.len();
  usize capacity = self.capacity();
  return f->debug_struct("BorrowedBuf")
      .field("init", init)
      .field("filled", filled)
      .field("capacity", capacity)
      .finish();
}

}  // namespace vesk::core::fmt
