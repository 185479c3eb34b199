// Anonymous pipes: pipe2 with O_CLOEXEC, so that neither end is inherited
// by a child unless the child's set-up passes it on explicitly.
#pragma once

#include "std/src/io/result.h"
#include "std/src/sys/fd/unix.h"

namespace vesk::std::sys::pipe::unix {

namespace io = ::vesk::std::io;

struct PipeFds {
  fd::unix::FileDesc read;
  fd::unix::FileDesc write;
};

// The read end and the write end, both close-on-exec, or the OS error. A
// result of -1 for an end panics with "fd != -1" (the other end is closed
// first).
io::Result<PipeFds> pipe();

}  // namespace vesk::std::sys::pipe::unix
