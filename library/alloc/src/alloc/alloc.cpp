/*
 * Hands the refused layout to the fixed-name allocation error handler.
 */
#include "alloc/src/alloc/alloc.h"

namespace vesk::alloc::alloc {

void handle_alloc_error(Layout layout) { __veskc::__vesk_alloc_error_handler(layout.size, layout.align); }

}  // namespace vesk::alloc::alloc
