// Thread identity and parking:
//
//   vx::Thread me = vx::thread::current();    a handle: me.id(), me.name()
//   vx::ThreadId id = vx::thread::current_id();
//   vx::thread::park();                       until the handle's unpark()
//   vx::thread::park_timeout(vx::Duration::from_millis(5));
//
// Ids are never reused and never 0. Threads started by other means (such as
// std::thread) get their handle and id on first use.
#pragma once

#include "vesk/detail/macros_off.h"

#include "std/src/thread/current/current.h"
#include "std/src/thread/current/id.h"
#include "std/src/thread/functions.h"
#include "std/src/thread/id.h"
#include "std/src/thread/thread.h"
#include "vesk/time.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::std::thread::Thread;
using vesk::std::thread::ThreadId;

namespace thread {

using vesk::std::thread::Thread;
using vesk::std::thread::ThreadId;
using vesk::std::thread::current::current;
using vesk::std::thread::current::current_name;
using vesk::std::thread::functions::park;
using vesk::std::thread::functions::park_timeout;

// The current thread's id, without making its handle.
inline ThreadId current_id() { return vesk::std::thread::current::thread_id_of_current(); }

}  // namespace thread

}  // namespace vx
