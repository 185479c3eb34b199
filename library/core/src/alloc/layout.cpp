/*
 * Supplies fixed texts for the layout and allocation errors; the error objects hold no data, so
 * their pointers are ignored.
 */
#include "core/src/alloc/layout.h"

namespace vesk::core::fmt {

Result Display<alloc::LayoutError>::fmt(const void*, Formatter* f) {
  return f->pad("invalid parameters to Layout::from_size_align");
}
Result Debug<alloc::LayoutError>::fmt(const void*, Formatter* f) { return f->write_str("LayoutError"); }
Result Display<alloc::AllocError>::fmt(const void*, Formatter* f) {
  return f->pad("memory allocation failed");
}

}  // namespace vesk::core::fmt
