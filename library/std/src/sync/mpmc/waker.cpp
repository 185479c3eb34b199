/*
 * Turns the address of a per-thread byte into an id, which may recur once its thread has ended.
 */
#include "std/src/sync/mpmc/waker.h"

namespace vesk::std::sync::mpmc::waker {

namespace {
constinit thread_local u8 DUMMY = 0;
}  // namespace

usize current_thread_id() { return reinterpret_cast<usize>(&DUMMY); }

}  // namespace vesk::std::sync::mpmc::waker
