// The Vesk runtime library from C++: every public header.
//
//   #include <vesk/vesk.h>
//
//   int main(int argc, char** argv) {
//     return vx::start([] {
//       vx::String s = vx::format<"{} + {} = {}\n">(1, 2, 3);
//       (void)vx::write_fd(1, s);
//       return 0;
//     }, argc, argv);
//   }
//
// The short names are in namespace vx, which holds nothing else: after
// `using namespace vx;` std:: still names C++'s own library. (The library's
// own namespaces follow its module paths under vesk, and vesk::std is the
// library's std, so `using namespace vesk;` would make every later std::
// ambiguous; bring in vx instead.)
//
// The headers by area, each usable alone:
//   vesk/fmt.h      formatting: format, format_args, format_to, write_fd, FdWriter
//   vesk/text.h     Str, String, UTF-8 and UTF-16, case, search, character properties
//   vesk/num.h      integer parsing: parse, from_str_radix
//   vesk/result.h   Result, Option, Ok, Err, Some, None, VESK_TRY
//   vesk/io.h       vx::io::Error, ErrorKind, Result: the errors of system calls;
//                   OwnedFd, BorrowedFd, pipe, PipeReader, PipeWriter, IoSlice
//   vesk/error.h    DynError, BoxDynError: error objects of any type
//   vesk/memory.h   Box, Rc, Arc, Vec
//   vesk/sync.h     Mutex, RwLock, Condvar, Once, OnceLock, LazyLock, ReentrantLock,
//                   Barrier; vx::nonpoison's locks
//   vesk/thread.h   Thread, ThreadId; vx::thread::current, current_id, park
//   vesk/time.h     Duration, Instant, SystemTime, UNIX_EPOCH
//   vesk/panic.h    panic, panic_fmt, Location
//   vesk/process.h  vx::process::exit, abort, id
//   vesk/rt.h       start: entering the runtime from main
//   vesk/types.h    the integer types (u8 ... u128, usize, isize) and Unit
#pragma once

#include "vesk/error.h"
#include "vesk/fmt.h"
#include "vesk/io.h"
#include "vesk/memory.h"
#include "vesk/num.h"
#include "vesk/panic.h"
#include "vesk/process.h"
#include "vesk/result.h"
#include "vesk/rt.h"
#include "vesk/sync.h"
#include "vesk/text.h"
#include "vesk/thread.h"
#include "vesk/time.h"
#include "vesk/types.h"
