// default_read_to_end: reads a source to its end, appending to a byte
// vector, and returns the number of bytes appended. A source is anything
// with the read contract's two primitives:
//
//   io::Result<usize> read(u8* dst, usize len);        n > 0 bytes, or 0 at the end
//   io::Result<Unit> read_buf(BorrowedCursor cursor);  appends through the cursor
//
// It avoids growing a vector before it knows that there is data: while the
// vector has fewer than 32 spare bytes (and no size hint, or a hint of 0)
// and while it is exactly full at the capacity it came with, a read into a
// 32-byte stack buffer comes first, so that the end of input (or a vector
// sized exactly for the data) costs no allocation. The first real read is
// limited to 8192 bytes, or to the hint plus 1024 rounded up to a multiple
// of 8192, so that a source that returns little does not cause a large
// allocation; without a hint the limit is lifted after that read. Each read
// is also limited to 2147483647 bytes. A full vector grows to the larger of
// twice its capacity and its capacity plus 32; when that fails, the result
// is Kind(OutOfMemory). Interrupted reads are repeated; any other error is
// returned, and the bytes read before it stay appended.
#pragma once

#include <type_traits>

#include "alloc/src/vec/vec.h"
#include "core/src/io/borrowed_buf.h"
#include "core/src/ops/try_trait.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "std/src/io/result.h"

namespace vesk::std::io {

namespace default_read_to_end_detail {

inline constexpr usize DEFAULT_BUF_SIZE = 8192;
inline constexpr usize PROBE_SIZE = 32;
inline constexpr usize READ_LIMIT = 0x7FFFFFFF;

// The limit of the first read for a size hint: hint + 1024 rounded up to a
// multiple of 8192, or 8192 when that overflows.
constexpr usize max_read_size_for(core::option::Option<usize> size_hint) {
  if (size_hint.is_none()) return DEFAULT_BUF_SIZE;
  usize with_slack;
  if (__builtin_add_overflow(size_hint.value(), usize{1024}, &with_slack)) return DEFAULT_BUF_SIZE;
  usize rest = with_slack % DEFAULT_BUF_SIZE;
  if (rest == 0) return with_slack;
  usize rounded;
  if (__builtin_add_overflow(with_slack, DEFAULT_BUF_SIZE - rest, &rounded)) return DEFAULT_BUF_SIZE;
  return rounded;
}

// Up to 32 bytes through a zeroed stack buffer, appended to the vector.
template <class R>
Result<usize> small_probe_read(R& r, ::vesk::alloc::vec::Vec<u8>& buf) {
  u8 probe[PROBE_SIZE] = {};
  for (;;) {
    Result<usize> n = r.read(probe, PROBE_SIZE);
    if (n.is_err()) {
      if (n.error().is_interrupted()) continue;
      return n;
    }
    buf.extend_from_slice(probe, n.value());
    return n;
  }
}

}  // namespace default_read_to_end_detail

template <class R>
requires requires(R& r, u8* dst, usize len, core::io::borrowed_buf::BorrowedCursor cursor) {
  requires ::std::is_same_v<decltype(r.read(dst, len)), Result<usize>>;
  requires ::std::is_same_v<decltype(r.read_buf(cursor)), Result<Unit>>;
}
Result<usize> default_read_to_end(R& r, ::vesk::alloc::vec::Vec<u8>& buf,
                                  core::option::Option<usize> size_hint) {
  using namespace default_read_to_end_detail;
  using core::io::borrowed_buf::BorrowedBuf;
  using core::io::borrowed_buf::BorrowedCursor;

  const usize start_len = buf.len();
  const usize start_cap = buf.capacity();
  usize max_read_size = max_read_size_for(size_hint);

  bool probe_first = size_hint.is_none() || size_hint.value() == 0;
  if (probe_first && buf.capacity() - buf.len() < PROBE_SIZE) {
    if (VESK_TRY(small_probe_read(r, buf)) == 0) return Ok(usize{0});
  }

  for (;;) {
    if (buf.len() == buf.capacity() && buf.capacity() == start_cap) {
      // Perhaps an exact fit: a probe that finds the end saves the growth.
      if (VESK_TRY(small_probe_read(r, buf)) == 0) return Ok(buf.len() - start_len);
    }
    if (buf.len() == buf.capacity() && buf.try_reserve(PROBE_SIZE).is_err())
      return Err(Error(ErrorKind::OutOfMemory));

    usize read_len = buf.capacity() - buf.len();
    if (read_len > max_read_size) read_len = max_read_size;
    if (read_len > READ_LIMIT) read_len = READ_LIMIT;
    BorrowedBuf spare = BorrowedBuf::from_uninit(buf.data() + buf.len(), read_len);
    BorrowedCursor cursor = spare.unfilled();
    Result<Unit> result = r.read_buf(cursor.reborrow());
    while (result.is_err() && result.error().is_interrupted()) result = r.read_buf(cursor.reborrow());

    // What arrived is kept, also when the read then failed.
    usize bytes_read = cursor.written();
    buf.set_len(buf.len() + bytes_read);
    if (result.is_err()) return Err(static_cast<Result<Unit>&&>(result).error());
    if (bytes_read == 0) return Ok(buf.len() - start_len);

    if (size_hint.is_none()) max_read_size = ~usize{0};
  }
}

}  // namespace vesk::std::io
