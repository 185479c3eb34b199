/*
 * Keeps the process's argument count and vector in two atomics, which init fills and saved reads
 * back; until the first init, saved gives 0 and null.
 */
#include "std/src/sys/args/unix/imp.h"

#include "core/src/sync/atomic.h"

namespace vesk::std::sys::args::unix::imp {

namespace {
constinit core::sync::atomic::Atomic<isize> SAVED_ARGC{0};
constinit core::sync::atomic::Atomic<const u8* const*> SAVED_ARGV{nullptr};
}  // namespace

void ARGV_INIT_ARRAY::init_wrapper(int argc, char** argv, char**) {
  init(argc, reinterpret_cast<const u8* const*>(argv));
}

using InitFn = void (*)(int, char**, char**);

// The entry of this object's initialiser array.
[[gnu::section(".init_array"), gnu::used]] VESK_EXPORT constinit InitFn ARGV_INIT_ARRAY =
    &ARGV_INIT_ARRAY::init_wrapper;

// Stores the pointer, not a copy, so the vector must outlive its readers.
void init(isize argc, const u8* const* argv) {
  SAVED_ARGC.store(argc, ::std::memory_order_relaxed);
  SAVED_ARGV.store(argv, ::std::memory_order_relaxed);
}

Saved saved() {
  return Saved{SAVED_ARGC.load(::std::memory_order_relaxed), SAVED_ARGV.load(::std::memory_order_relaxed)};
}

}  // namespace vesk::std::sys::args::unix::imp
