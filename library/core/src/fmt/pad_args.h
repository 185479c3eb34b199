// Display of a short formatted message with the formatter's width, precision
// and alignment, as error types display. The message is formatted into a
// stack buffer first; without width or precision it goes straight through.
#pragma once

#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

// Messages up to this many bytes are padded; the library's error messages
// are all shorter.
inline constexpr usize PAD_ARGS_CAPACITY = 128;

Result pad_args(Formatter& f, Arguments message);

}  // namespace vesk::core::fmt
