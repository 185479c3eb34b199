// The system calls behind OwnedFd and BorrowedFd (std/src/os/fd/owned.h).
#include <fcntl.h>
#include <unistd.h>

#include "std/src/os/fd/owned.h"

namespace vesk::std::os::fd::owned {

void OwnedFd::close_fd(RawFd fd) { (void)::close(fd); }

io::Result<OwnedFd> BorrowedFd::try_clone_to_owned() const {
  int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 3);
  if (fd == -1) return Err(io::Error::from_current_errno());
  return Ok(OwnedFd(fd));
}

}  // namespace vesk::std::os::fd::owned
