/*
 * Computes the size and alignment of a heap block holding two counters and a value. Both entry
 * points share one calculation and differ only in the source location given to unwrap.
 */
#include "alloc/src/rc_layout.h"

#include "core/src/ops/try_trait.h"

namespace vesk::alloc {

namespace detail {

Result<core::alloc::Layout, core::alloc::LayoutError> counted_block_layout(core::alloc::Layout value) {
  constexpr usize header = 2 * sizeof(usize);
  usize align = value.align > 4 ? value.align : 4;
  // The mask rounds up only if the alignment is a power of two: 16 gives offset 16, 1 gives 8.
  usize offset = (header + value.align - 1) & ~(value.align - 1);
  usize size;
  if (__builtin_add_overflow(offset, value.size, &size)) return Err(core::alloc::LayoutError{});
  // A value of size 1 and alignment 1 makes 9 bytes at alignment 4, padded to 12.
  return Ok(VESK_TRY(core::alloc::Layout::from_size_align(size, align)).pad_to_align());
}

core::alloc::Layout unwrap_layout(core::alloc::Layout value, const core::panic::Location& location) {
  return counted_block_layout(value).unwrap(location);
}

}  // namespace detail

core::alloc::Layout sync::arcinner_layout_for_value_layout(core::alloc::Layout value) {
  static constexpr core::panic::Location location{"library/alloc/src/sync.vk", 405, 50};
  return detail::unwrap_layout(value, location);
}

core::alloc::Layout rc::rc_inner_layout_for_value_layout(core::alloc::Layout value) {
  static constexpr core::panic::Location location{"library/alloc/src/rc.vk", 297, 49};
  return detail::unwrap_layout(value, location);
}

}  // namespace vesk::alloc
