// BorrowedBuf: a caller-owned region of `capacity` bytes of which the first
// `filled` hold data, and whether the whole region is known to be
// initialised (`init`). A source appends through a BorrowedCursor over the
// unfilled part, so that a caller can hand over memory nobody wrote yet
// without zeroing it first; the source advances the cursor by what it wrote.
//
//   u8 storage[4096];
//   BorrowedBuf buf = BorrowedBuf::from_uninit(storage, sizeof storage);
//   VESK_TRY(reader.read_buf(buf.unfilled()));   buf.filled(): what arrived
//
// Debug: `BorrowedBuf { init: false, filled: 0, capacity: 8 }`.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"
#include "core/src/slice/slice.h"

namespace vesk::core::io::borrowed_buf {

class BorrowedCursor;

class BorrowedBuf {
 public:
  // Over bytes that already hold values: init from the start.
  static constexpr BorrowedBuf from_init(u8* buf, usize capacity) { return BorrowedBuf(buf, capacity, true); }
  // Over memory that may never have been written.
  static constexpr BorrowedBuf from_uninit(u8* buf, usize capacity) {
    return BorrowedBuf(buf, capacity, false);
  }

  constexpr usize capacity() const { return capacity_; }
  // The number of filled bytes.
  constexpr usize len() const { return filled_; }
  constexpr bool is_init() const { return init_; }
  constexpr slice::Slice<const u8> filled() const { return {buf_, filled_}; }
  constexpr slice::Slice<u8> filled_mut() { return {buf_, filled_}; }

  // A cursor over the unfilled part; what it appends counts as filled here.
  constexpr BorrowedCursor unfilled();

  // Forgets the filled bytes (they stay initialised).
  constexpr BorrowedBuf& clear() {
    filled_ = 0;
    return *this;
  }
  // Marks the whole region initialised; the caller guarantees that it is.
  constexpr BorrowedBuf& set_init() {
    init_ = true;
    return *this;
  }

 private:
  friend class BorrowedCursor;
  constexpr BorrowedBuf(u8* buf, usize capacity, bool init)
      : buf_(buf), capacity_(capacity), filled_(0), init_(init) {}

  u8* buf_;
  usize capacity_;
  usize filled_;
  bool init_;
};

static_assert(sizeof(BorrowedBuf) == 16);

// A writable view of the unfilled part of a BorrowedBuf. It is a pointer to
// the buffer and the fill level it started at: copies and reborrows all
// append to the same buffer, and each counts what was written since its own
// start.
class BorrowedCursor {
 public:
  // A cursor that starts at the current fill level, for passing on.
  constexpr BorrowedCursor reborrow() const { return BorrowedCursor(buf_); }

  // The unfilled bytes left.
  constexpr usize capacity() const { return buf_->capacity_ - buf_->filled_; }
  // The bytes appended since this cursor was made.
  constexpr usize written() const { return buf_->filled_ - start_; }
  // Whether the unfilled bytes are known to be initialised.
  constexpr bool is_init() const { return buf_->init_; }

  // Where the unfilled part starts: capacity() bytes that may be
  // uninitialised, for a source that writes into them itself.
  constexpr u8* as_mut() const { return buf_->buf_ + buf_->filled_; }
  // Zeroes the unfilled bytes unless the region is initialised already.
  BorrowedCursor& ensure_init() {
    if (!buf_->init_) {
      __builtin_memset(as_mut(), 0, capacity());
      buf_->init_ = true;
    }
    return *this;
  }
  // Counts n bytes that the caller wrote at as_mut() as filled; n is at most
  // capacity().
  constexpr void advance_unchecked(usize n) { buf_->filled_ += n; }
  // Copies the bytes in and counts them as filled. More than capacity()
  // panics.
  void append(const u8* bytes, usize len) {
    if (len > capacity()) append_overflow();
    __builtin_memcpy(as_mut(), bytes, len);
    buf_->filled_ += len;
  }

 private:
  friend class BorrowedBuf;
  explicit constexpr BorrowedCursor(BorrowedBuf* buf) : buf_(buf), start_(buf->filled_) {}
  [[noreturn]] VESK_EXPORT static void append_overflow();

  BorrowedBuf* buf_;
  usize start_;
};

static_assert(sizeof(BorrowedCursor) == 8);

constexpr BorrowedCursor BorrowedBuf::unfilled() { return BorrowedCursor(this); }

}  // namespace vesk::core::io::borrowed_buf

namespace vesk::core::fmt {
template <>
struct Debug<io::borrowed_buf::BorrowedBuf> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const io::borrowed_buf::BorrowedBuf& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
