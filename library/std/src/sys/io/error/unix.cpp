/*
 * Translates the C library's error numbers into the library's own terms. The number comes from
 * errno, which later calls may overwrite, so it has to be fetched right after the failure. The
 * other functions take a number as their argument and do not look at errno: a switch picks the
 * kind, a comparison detects interruption, and strerror_r supplies the text.
 */
#include "std/src/sys/io/error/unix.h"

#include <errno.h>
#include <stddef.h>
#include <string.h>

#include "alloc/src/borrow/cow.h"
#include "core/src/panicking/panicking.h"

// The POSIX form of strerror_r, which writes into the buffer and returns an
// int; <string.h> declares only the GNU form in GNU mode.
extern "C" int __xpg_strerror_r(int errnum, char* buf, size_t buflen);

namespace vesk::std::sys::io::error::unix {

using ::vesk::core::io::error::ErrorKind;

i32 current_errno() { return errno; }

// The mapping cannot be reversed: EPERM and EACCES both give PermissionDenied, so a caller that
// needs the exact cause must keep the number.
ErrorKind decode_error_kind(i32 code) {
  switch (code) {
    case EPERM:
    case EACCES:
      return ErrorKind::PermissionDenied;
    case ENOENT:
      return ErrorKind::NotFound;
    case EINTR:
      return ErrorKind::Interrupted;
    case E2BIG:
      return ErrorKind::ArgumentListTooLong;
    // Both names have one value on Linux, so a second case label would not compile.
    case EAGAIN:  // also EWOULDBLOCK
      return ErrorKind::WouldBlock;
    case ENOMEM:
      return ErrorKind::OutOfMemory;
    case EBUSY:
      return ErrorKind::ResourceBusy;
    case EEXIST:
      return ErrorKind::AlreadyExists;
    case EXDEV:
      return ErrorKind::CrossesDevices;
    case ENOTDIR:
      return ErrorKind::NotADirectory;
    case EISDIR:
      return ErrorKind::IsADirectory;
    case EINVAL:
      return ErrorKind::InvalidInput;
    case ETXTBSY:
      return ErrorKind::ExecutableFileBusy;
    case EFBIG:
      return ErrorKind::FileTooLarge;
    case ENOSPC:
      return ErrorKind::StorageFull;
    case ESPIPE:
      return ErrorKind::NotSeekable;
    case EROFS:
      return ErrorKind::ReadOnlyFilesystem;
    case EMLINK:
      return ErrorKind::TooManyLinks;
    case EPIPE:
      return ErrorKind::BrokenPipe;
    case EDEADLK:
      return ErrorKind::Deadlock;
    case ENAMETOOLONG:
      return ErrorKind::InvalidFilename;
    case ENOSYS:
    // ENOTSUP is the same number on Linux and is covered by this label.
    case EOPNOTSUPP:
      return ErrorKind::Unsupported;
    case ENOTEMPTY:
      return ErrorKind::DirectoryNotEmpty;
    case ELOOP:
      return ErrorKind::FilesystemLoop;
    case EADDRINUSE:
      return ErrorKind::AddrInUse;
    case EADDRNOTAVAIL:
      return ErrorKind::AddrNotAvailable;
    case ENETDOWN:
      return ErrorKind::NetworkDown;
    case ENETUNREACH:
      return ErrorKind::NetworkUnreachable;
    case ECONNABORTED:
      return ErrorKind::ConnectionAborted;
    case ECONNRESET:
      return ErrorKind::ConnectionReset;
    case ENOTCONN:
      return ErrorKind::NotConnected;
    case ETIMEDOUT:
      return ErrorKind::TimedOut;
    case ECONNREFUSED:
      return ErrorKind::ConnectionRefused;
    case EHOSTUNREACH:
      return ErrorKind::HostUnreachable;
    case EINPROGRESS:
      return ErrorKind::InProgress;
    case ESTALE:
      return ErrorKind::StaleNetworkFileHandle;
    case EDQUOT:
      return ErrorKind::QuotaExceeded;
    // Takes in 0, negative values and real errors without a case above, such as EIO.
    default:
      return ErrorKind::Uncategorized;
  }
}

bool is_interrupted(i32 code) { return code == EINTR; }

::vesk::alloc::string::String error_string(i32 code) {
  char buf[128] = {};
  // A positive return is let through: for an unknown number glibc returns EINVAL but still writes
  // a text such as "Unknown error 9999", which is then used.
  if (__xpg_strerror_r(code, buf, sizeof buf) < 0) {
    static constexpr core::panic::Location location{"library/std/src/sys/io/error/unix.vk", 178, 13};
    core::panicking::panic("strerror_r failure", location);
  }
  // The lossy conversion may merely borrow from buf, which dies with this frame; into_owned yields
  // a String that can be returned.
  return ::vesk::alloc::string::String::from_utf8_lossy(reinterpret_cast<const u8*>(buf), ::strlen(buf))
      .into_owned();
}

}  // namespace vesk::std::sys::io::error::unix
