/*
 * Manages the memory of growable buffers without knowing the element type. Growth runs in three
 * steps: amortized_growth picks a capacity and checks its layout, finish_grow obtains the block,
 * and grow_amortized stores the result. The try_ functions return failures, while with_capacity,
 * grow_one and do_reserve_and_handle pass them to handle_error, which does not return.
 */
#include "alloc/src/raw_vec/raw_vec.h"

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/raw_vec/amortized_growth.h"
#include "core/src/ops/try_trait.h"
#include "core/src/panicking/panicking.h"

namespace vesk::alloc::raw_vec {

namespace {

usize min_non_zero_cap(usize elem_size) {
  if (elem_size == 1) return 8;
  if (elem_size <= 1024) return 4;
  return 1;
}

// capacity * element size within the layout limit (0x80000000 - alignment).
Result<Layout, TryReserveError> array_layout(Layout elem, usize capacity) {
  usize size;
  // With 4-byte elements at alignment 4 the limit is 0x7FFFFFFC: 0x1FFFFFFF elements just fit,
  // 0x20000000 do not.
  if (__builtin_mul_overflow(elem.size, capacity, &size) || size > core::alloc::ISIZE_MAX + 1 - elem.align)
    return Err(TryReserveError::capacity_overflow());
  return Ok(Layout{size, elem.align});
}

}  // namespace

void capacity_overflow() {
  static constexpr core::panic::Location location{"library/alloc/src/raw_vec/mod.vk", 28, 5};
  core::panicking::panic("capacity overflow", location);
}

void handle_error(TryReserveError error) {
  // capacity_overflow does not return, so layout() is read only for a real allocation error.
  if (error.is_capacity_overflow()) capacity_overflow();
  alloc::handle_alloc_error(error.layout());
}

Result<RawVecInner, TryReserveError> RawVecInner::try_allocate_in(usize capacity, AllocInit init,
                                                                  Layout elem) {
  Layout layout = VESK_TRY(array_layout(elem, capacity));
  RawVecInner v(elem.align);
  // Capacity stays 0 here even if a nonzero one was asked for zero-size elements, so deallocate
  // finds nothing to release.
  if (layout.size == 0) return Ok(v);
  u8* p = init == AllocInit::Zeroed ? alloc::alloc_zeroed(layout) : alloc::alloc(layout);
  if (p == nullptr) return Err(TryReserveError::alloc_error(layout));
  v.cap_ = capacity;
  v.ptr_ = reinterpret_cast<usize>(p);
  return Ok(v);
}

RawVecInner RawVecInner::with_capacity(usize capacity, Layout elem) {
  auto v = try_allocate_in(capacity, AllocInit::Uninitialized, elem);
  if (v.is_err()) handle_error(v.error());
  return v.value();
}

Result<u8*, TryReserveError> finish_grow(Layout new_layout, u8* current, usize current_size) {
  u8* p;
  if (current != nullptr) {
    // The old block is described with the new alignment, so the element alignment must not change
    // between calls.
    p = alloc::realloc(current, Layout{current_size, new_layout.align}, new_layout.size);
  } else if (new_layout.size != 0) {
    p = alloc::alloc(new_layout);
  } else {
    return Ok(alloc::dangling(new_layout.align));
  }
  if (p == nullptr) return Err(TryReserveError::alloc_error(new_layout));
  return Ok(p);
}

Result<Growth, TryReserveError> amortized_growth(usize cap, usize len, usize additional, Layout elem) {
  // Zero-size elements already report the largest usize as capacity, so needing more means the
  // length itself overflows.
  if (elem.size == 0) return Err(TryReserveError::capacity_overflow());
  usize required;
  if (__builtin_add_overflow(len, additional, &required)) return Err(TryReserveError::capacity_overflow());
  // Doubling cannot wrap: the layout limit keeps a held capacity below 0x80000000. A full buffer
  // of four 4-byte elements needs 5, gets 8, and so takes 32 bytes.
  usize new_cap = cap * 2;
  if (required > new_cap) new_cap = required;
  if (min_non_zero_cap(elem.size) > new_cap) new_cap = min_non_zero_cap(elem.size);

  Layout layout = VESK_TRY(array_layout(elem, new_cap));
  return Ok(Growth{new_cap, layout});
}

Result<Unit, TryReserveError> RawVecInner::grow_amortized(usize len, usize additional, Layout elem) {
  Growth growth = VESK_TRY(amortized_growth(cap_, len, additional, elem));
  // At capacity 0 the pointer is dangling and must not reach realloc; null makes finish_grow
  // allocate instead.
  u8* current = cap_ != 0 ? ptr() : nullptr;
  u8* p = VESK_TRY(finish_grow(growth.layout, current, cap_ * elem.size));
  // Both fields change only after every step has succeeded, so a failed growth leaves the old
  // block and capacity valid.
  ptr_ = reinterpret_cast<usize>(p);
  cap_ = growth.capacity;
  return Ok();
}

void RawVecInner::grow_one(Layout elem) {
  // The capacity stands in for the length, which is right only when the buffer is full.
  auto r = grow_amortized(cap_, 1, elem);
  if (r.is_err()) handle_error(r.error());
}

Result<Unit, TryReserveError> RawVecInner::try_reserve(usize len, usize additional, Layout elem) {
  if (needs_to_grow(len, additional, elem)) return grow_amortized(len, additional, elem);
  return Ok();
}

void RawVecInner::do_reserve_and_handle(usize len, usize additional, Layout elem) {
  auto r = grow_amortized(len, additional, elem);
  if (r.is_err()) handle_error(r.error());
}

void RawVecInner::deallocate(Layout elem) {
  if (cap_ != 0 && elem.size != 0) {
    alloc::dealloc(ptr(), Layout{cap_ * elem.size, elem.align});
    // Back to the empty state, so a second call releases nothing.
    cap_ = 0;
    ptr_ = elem.align;
  }
}

}  // namespace vesk::alloc::raw_vec
