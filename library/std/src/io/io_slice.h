// IoSlice and IoSliceMut: one buffer of a vectored write or read, a pointer
// and a length laid out as the C library's struct iovec (base at offset 0,
// length at 4), so that an array of them goes to writev and readv as it is.
//
//   IoSlice parts[] = {IoSlice(Str("head ")), IoSlice(body, body_len)};
//   VESK_TRY(fd.write_vectored(parts, 2));
//
// Advancing drops bytes from the front: a write that took n bytes of a list
// is followed by advance_slices(slices, count, n) and a write of the rest.
// Debug prints the bytes as a list of numbers: `[104, 105]`.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"
#include "core/src/slice/slice.h"
#include "core/src/str/str.h"

namespace vesk::std::io {

class VESK_EXPORT IoSlice {
 public:
  constexpr IoSlice(const u8* data, usize len) : base_(data), len_(len) {}
  // The bytes of a text.
  IoSlice(Str text) : base_(text.bytes()), len_(text.len()) {}
  constexpr IoSlice(core::slice::Slice<const u8> bytes) : base_(bytes.data()), len_(bytes.len()) {}

  constexpr const u8* data() const { return base_; }
  constexpr usize len() const { return len_; }
  constexpr core::slice::Slice<const u8> as_slice() const { return {base_, len_}; }

  // Drops n bytes from the front; more than len() panics with "advancing
  // IoSlice beyond its length".
  void advance(usize n) {
    if (n > len_) advance_overflow();
    base_ += n;
    len_ -= n;
  }
  // Drops n bytes from the front of the list of `count` slices at `slices`:
  // whole slices (empty ones too) while n covers them, then the front of
  // the next. The list shrinks in place: `slices` and `count` are updated.
  // More bytes than the list holds panics with "advancing io slices beyond
  // their length".
  static void advance_slices(IoSlice*& slices, usize& count, usize n);

 private:
  [[noreturn]] static void advance_overflow();

  const u8* base_;
  usize len_;
};

class VESK_EXPORT IoSliceMut {
 public:
  constexpr IoSliceMut(u8* data, usize len) : base_(data), len_(len) {}
  constexpr IoSliceMut(core::slice::Slice<u8> bytes) : base_(bytes.data()), len_(bytes.len()) {}

  constexpr u8* data() const { return base_; }
  constexpr usize len() const { return len_; }
  constexpr core::slice::Slice<const u8> as_slice() const { return {base_, len_}; }
  constexpr core::slice::Slice<u8> as_mut_slice() const { return {base_, len_}; }
  constexpr core::slice::Slice<u8> into_slice() const { return {base_, len_}; }

  // As IoSlice's, with "advancing IoSliceMut beyond its length".
  void advance(usize n) {
    if (n > len_) advance_overflow();
    base_ += n;
    len_ -= n;
  }
  static void advance_slices(IoSliceMut*& slices, usize& count, usize n);

 private:
  [[noreturn]] static void advance_overflow();

  u8* base_;
  usize len_;
};

static_assert(sizeof(IoSlice) == 8 && alignof(IoSlice) == 4);
static_assert(sizeof(IoSliceMut) == 8 && alignof(IoSliceMut) == 4);

}  // namespace vesk::std::io

namespace vesk::core::fmt {
template <>
struct Debug<::vesk::std::io::IoSlice> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::io::IoSlice& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<::vesk::std::io::IoSliceMut> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::io::IoSliceMut& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
