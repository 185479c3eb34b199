// The fallback for C libraries without __cxa_thread_atexit_impl: a per-thread
// list of (object, destructor) pairs that the exit clean-up runs in reverse
// order of registration.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::sys::thread_local_::destructors::list {

using Dtor = void (*)(void*);

// Appends a pair; aborts "the System allocator may not use TLS with
// destructors" when called while the list is being changed (the allocator
// itself registering a destructor).
void register_(void* object, Dtor dtor);
// Runs every pair, newest first, including pairs registered meanwhile, then
// frees the list.
void run();

}  // namespace vesk::std::sys::thread_local_::destructors::list
