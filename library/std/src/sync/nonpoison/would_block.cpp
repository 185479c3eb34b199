/*
 * Writes the fixed Display and Debug texts of the would-block error, which has no fields, so both
 * ignore the value pointer.
 */
#include "std/src/sync/nonpoison/would_block.h"

#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

Result Display<std::sync::nonpoison::WouldBlock>::fmt(const void*, Formatter* f) {
  return f->pad("try_lock failed because the operation would block");
}

Result Debug<std::sync::nonpoison::WouldBlock>::fmt(const void*, Formatter* f) {
  return f->write_str("WouldBlock");
}

}  // namespace vesk::core::fmt
