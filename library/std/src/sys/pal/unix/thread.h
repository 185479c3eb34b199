// The operating-system side of a thread.
#pragma once

#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::std::sys::pal::unix::thread {

// Names the calling thread for the operating system: its first 15 bytes (the
// kernel's limit; the cut may split a UTF-8 sequence). Failures are ignored.
void set_name(Str name);

// Gives the processor to another runnable thread.
void yield_now();

}  // namespace vesk::std::sys::pal::unix::thread
