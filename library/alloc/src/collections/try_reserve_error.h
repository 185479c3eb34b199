// TryReserveError: why a fallible reservation failed. Carried as (alignment,
// size); an alignment of 0 means capacity overflow, otherwise the allocator
// refused that layout.
#pragma once

#include "core/src/alloc/layout.h"
#include "core/src/fmt/traits.h"

namespace vesk::alloc::collections {

class TryReserveError {
 public:
  static constexpr TryReserveError capacity_overflow() { return TryReserveError(0, 0); }
  static constexpr TryReserveError alloc_error(core::alloc::Layout layout) {
    return TryReserveError(layout.align, layout.size);
  }

  constexpr bool is_capacity_overflow() const { return align_ == 0; }
  // The refused layout; only for allocation errors.
  constexpr core::alloc::Layout layout() const { return {size_, align_}; }

  friend constexpr bool operator==(const TryReserveError&, const TryReserveError&) = default;

 private:
  constexpr TryReserveError(usize align, usize size) : align_(align), size_(size) {}
  usize align_;
  usize size_;
};

static_assert(sizeof(TryReserveError) == 8);

}  // namespace vesk::alloc::collections

namespace vesk::core::fmt {
template <>
struct Display<::vesk::alloc::collections::TryReserveError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::alloc::collections::TryReserveError& self, Formatter& f) {
    return fmt(&self, &f);
  }
};
}  // namespace vesk::core::fmt
