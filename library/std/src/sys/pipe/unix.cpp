/*
 * Creates the pipe and gives each raw descriptor to a FileDesc once both are known not to be -1.
 */
#include "std/src/sys/pipe/unix.h"

#include <fcntl.h>
#include <unistd.h>

namespace vesk::std::sys::pipe::unix {

io::Result<PipeFds> pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) == -1) return Err(io::Error::from_current_errno());
  static constexpr core::panic::Location location{"library/std/src/sys/pipe/unix.vk", 12, 13};
  if (fds[0] == -1) os::fd::owned::BorrowedFd::fd_is_minus_one(location);
  // No FileDesc owns the read end yet, so it has to be closed by hand before the panic.
  if (fds[1] == -1) {
    ::close(fds[0]);
    os::fd::owned::BorrowedFd::fd_is_minus_one(location);
  }
  return Ok(PipeFds{fd::unix::FileDesc::from_raw_fd(fds[0]), fd::unix::FileDesc::from_raw_fd(fds[1])});
}

}  // namespace vesk::std::sys::pipe::unix
