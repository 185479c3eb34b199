// Layout: the (size, alignment) pair of every allocation. The alignment is a
// power of two and the size, padded to the alignment, never exceeds isize::MAX.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"
#include "core/src/result/result.h"

namespace vesk::core::alloc {

// The parameters do not form a valid layout.
struct LayoutError {};
// The allocator refused a request.
struct AllocError {};

inline constexpr usize ISIZE_MAX = 0x7FFFFFFF;

struct Layout {
  usize size;
  usize align;

  static constexpr Result<Layout, LayoutError> from_size_align(usize size, usize align) {
    if (align == 0 || (align & (align - 1)) != 0) return Err(LayoutError{});
    if (size > ISIZE_MAX + 1 - align) return Err(LayoutError{});
    return Ok(Layout{size, align});
  }
  // The caller guarantees the invariants.
  static constexpr Layout from_size_align_unchecked(usize size, usize align) { return {size, align}; }

  // `n` elements of this layout, or an error when the size overflows the limit.
  constexpr Result<Layout, LayoutError> repeat_packed(usize n) const {
    usize total;
    if (__builtin_mul_overflow(size, n, &total)) return Err(LayoutError{});
    return from_size_align(total, align);
  }

  // The layout padded up to a multiple of its alignment.
  constexpr Layout pad_to_align() const { return {(size + align - 1) & ~(align - 1), align}; }

  friend constexpr bool operator==(const Layout&, const Layout&) = default;
};

static_assert(sizeof(Layout) == 8);

}  // namespace vesk::core::alloc

namespace vesk::core::fmt {
// "invalid parameters to Layout::from_size_align"; Debug "LayoutError".
template <>
struct Display<alloc::LayoutError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const alloc::LayoutError& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<alloc::LayoutError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const alloc::LayoutError& self, Formatter& f) { return fmt(&self, &f); }
};
// "memory allocation failed".
template <>
struct Display<alloc::AllocError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const alloc::AllocError& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
