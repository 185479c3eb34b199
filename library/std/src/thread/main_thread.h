// The main thread's id, recorded at start-up (hidden, so declared apart from
// the headers that public headers reach).
#pragma once

#include "core/src/primitive.h"
#include "std/src/thread/id.h"

namespace vesk::std::thread::main_thread {

// Publishes the main thread's id (once, at start-up, with one 64-bit store).
void set(ThreadId id);
// The main thread's id, or 0 before start-up recorded it.
u64 get();

}  // namespace vesk::std::thread::main_thread
