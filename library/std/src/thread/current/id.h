// The current thread's id, cached per thread, and the main thread's id.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"
#include "std/src/thread/id.h"

namespace vesk::std::thread::current {

namespace id {
// The current thread's id; 0 until first asked for.
VESK_EXPORT extern thread_local u64 ID;
}  // namespace id

// The current thread's id, assigned on first use. Never creates a handle.
VESK_EXPORT ThreadId thread_id_of_current();

}  // namespace vesk::std::thread::current

namespace vesk::std::thread::main_thread {

// Publishes the main thread's id (once, at start-up, with one 64-bit store).
void set(ThreadId id);
// The main thread's id, or 0 before start-up recorded it.
u64 get();

}  // namespace vesk::std::thread::main_thread
