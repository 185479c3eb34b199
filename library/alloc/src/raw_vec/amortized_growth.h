// The growth rule of the growable buffers, for buffers that allocate elsewhere
// than through the entry points (internal to the library).
#pragma once

#include "alloc/src/collections/try_reserve_error.h"
#include "core/src/alloc/layout.h"
#include "core/src/result/result.h"

namespace vesk::alloc::raw_vec {

// The capacity that growth picks for room for `additional` more elements
// beyond `len` in a buffer of capacity `cap`, with the layout of that array;
// capacity overflow when it breaks the layout limits.
struct Growth {
  usize capacity;
  core::alloc::Layout layout;
};
Result<Growth, collections::TryReserveError> amortized_growth(usize cap, usize len, usize additional,
                                                              core::alloc::Layout elem);

}  // namespace vesk::alloc::raw_vec
