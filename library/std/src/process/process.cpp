/*
 * Ends the process, either through the runtime cleanup and exit guard or at once by abort, and
 * reads its id.
 */
#include "std/src/process/process.h"

#include "std/src/rt/rt.h"
#include "std/src/sys/exit/exit.h"
#include "std/src/sys/pal/unix/os.h"

namespace vesk::std::process {

void exit(i32 code) {
  rt::cleanup();
  sys::exit::exit(code);
}

void abort() { sys::pal::unix::abort_internal(); }

u32 id() { return sys::pal::unix::getpid(); }

}  // namespace vesk::std::process
