// Layouts of reference-counted blocks: two pointer-width counters (strong, then
// weak) followed by the value at its own alignment. Block alignment is
// max(4, value alignment); the value sits at 8 rounded up to its alignment.
#pragma once

#include "core/src/alloc/layout.h"
#include "core/src/export.h"

namespace vesk::alloc {

namespace sync {
VESK_EXPORT core::alloc::Layout arcinner_layout_for_value_layout(core::alloc::Layout value);
}  // namespace sync

namespace rc {
VESK_EXPORT core::alloc::Layout rc_inner_layout_for_value_layout(core::alloc::Layout value);
}  // namespace rc

namespace detail {
// The block layout, or an error when it breaks the layout limits.
Result<core::alloc::Layout, core::alloc::LayoutError> counted_block_layout(core::alloc::Layout value);
}  // namespace detail

}  // namespace vesk::alloc
