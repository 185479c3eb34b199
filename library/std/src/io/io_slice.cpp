/*
 * Advances lists of I/O buffers after a partial transfer and prints single buffers for Debug. The
 * read and write types share one template for each job, and the public functions only forward to
 * it. The caller's pointer and count are updated in place, while the bytes themselves are never
 * touched.
 */
#include "std/src/io/io_slice.h"

#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"

namespace vesk::std::io {

namespace {

// Both lists advance alike; only the texts of their panics differ.
template <class S>
void advance_list(S*& slices, usize& count, usize n) {
  usize remove = 0;
  // The bound is tested before the slice is read. With lengths 3, 0, 5 and n = 4, the first two
  // slices go, n falls to 1, and the third keeps its last 4 bytes.
  while (remove < count && n >= slices[remove].len()) {
    n -= slices[remove].len();
    ++remove;
  }
  slices += remove;
  count -= remove;
  // With no slice left, slices[0] must not be read; leftover bytes mean the caller claimed more
  // than the list held.
  if (count == 0) {
    if (n != 0) core::panicking::panic("advancing io slices beyond their length");
    return;
  }
  // The loop stopped because n is below this slice's length, so this advance cannot panic.
  slices[0].advance(n);
}

template <class S>
core::fmt::Result debug_bytes(const S& self, core::fmt::Formatter* f) {
  core::fmt::SliceView<u8> bytes{self.data(), self.len()};
  return core::fmt::Debug<core::fmt::SliceView<u8>>::fmt(bytes, *f);
}

}  // namespace

void IoSlice::advance_overflow() { core::panicking::panic("advancing IoSlice beyond its length"); }
void IoSliceMut::advance_overflow() { core::panicking::panic("advancing IoSliceMut beyond its length"); }

void IoSlice::advance_slices(IoSlice*& slices, usize& count, usize n) { advance_list(slices, count, n); }
void IoSliceMut::advance_slices(IoSliceMut*& slices, usize& count, usize n) {
  advance_list(slices, count, n);
}

}  // namespace vesk::std::io

namespace vesk::core::fmt {

Result Debug<std::io::IoSlice>::fmt(const void* value, Formatter* f) {
  return std::io::debug_bytes(*static_cast<const std::io::IoSlice*>(value), f);
}
Result Debug<std::io::IoSliceMut>::fmt(const void* value, Formatter* f) {
  return std::io::debug_bytes(*static_cast<const std::io::IoSliceMut*>(value), f);
}

}  // namespace vesk::core::fmt
