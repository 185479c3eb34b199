// RawVecInner: the capacity and pointer of a growable buffer, with the element
// layout supplied by the caller on every operation. Capacity 0 holds no memory
// and the pointer is then the element alignment (dangling). Memory held is
// exactly capacity * element size bytes at the element alignment.
//
// Growth: the largest of twice the capacity, the required length and the
// minimum capacity (8 for 1-byte elements, 4 up to 1024 bytes, 1 above).
#pragma once

#include "alloc/src/collections/try_reserve_error.h"
#include "core/src/alloc/layout.h"
#include "core/src/export.h"
#include "core/src/primitive.h"
#include "core/src/result/result.h"

namespace vesk::alloc::raw_vec {

using collections::TryReserveError;
using core::alloc::Layout;

enum class AllocInit : u8 { Uninitialized, Zeroed };

// Ends the process or panics for a failed reservation; never returns.
[[noreturn]] VESK_EXPORT void handle_error(TryReserveError error);
// Panics with "capacity overflow".
[[noreturn]] VESK_EXPORT void capacity_overflow();

class VESK_EXPORT RawVecInner {
 public:
  // An empty buffer for elements of this alignment.
  explicit constexpr RawVecInner(usize elem_align) : cap_(0), ptr_(elem_align) {}

  static Result<RawVecInner, TryReserveError> try_allocate_in(usize capacity, AllocInit init, Layout elem);
  static RawVecInner with_capacity(usize capacity, Layout elem);

  usize capacity(usize elem_size) const { return elem_size == 0 ? ~usize{0} : cap_; }
  u8* ptr() const { return reinterpret_cast<u8*>(ptr_); }

  // Room for one more element when the buffer is full (len == capacity).
  void grow_one(Layout elem);
  // Room for `additional` more elements beyond `len`.
  void reserve(usize len, usize additional, Layout elem) {
    if (needs_to_grow(len, additional, elem)) do_reserve_and_handle(len, additional, elem);
  }
  Result<Unit, TryReserveError> try_reserve(usize len, usize additional, Layout elem);
  void do_reserve_and_handle(usize len, usize additional, Layout elem);
  Result<Unit, TryReserveError> grow_amortized(usize len, usize additional, Layout elem);
  void deallocate(Layout elem);

 private:
  bool needs_to_grow(usize len, usize additional, Layout elem) const {
    return additional > capacity(elem.size) - len;
  }

  usize cap_;
  usize ptr_;  // an address; a word so that empty buffers can be constant
};

static_assert(sizeof(RawVecInner) == 8);

// The allocator step of growth: resize the current block or allocate a new one.
// On failure the buffer is unchanged.
VESK_EXPORT Result<u8*, TryReserveError> finish_grow(Layout new_layout, u8* current, usize current_size);

}  // namespace vesk::alloc::raw_vec
