// Writing text to a file descriptor, until the standard streams arrive:
//
//   vx::write_fd(1, vx::format<"{} items\n">(n));   a String, a Str, a literal...
//   vx::write_fd(writer.as_fd(), text);             a vx::io::BorrowedFd (a pipe's end, ...)
//   vx::FdWriter out(2);
//   vx::format_to<"{:>8}|\n">(out, value);        a sink: one write per piece
//
// Both are unbuffered and write every byte: a write that the kernel cut short
// continues with the rest, one interrupted by a signal (EINTR) is repeated,
// and each write passes at most 2147483647 bytes. Any other failure stops
// with the vx::io::Error of that write (its errno), or the WriteZero error
// "failed to write whole buffer" when a write took no bytes at all; bytes
// already written stay written. The descriptor is borrowed: neither closes
// it. Writes from several threads to one descriptor may interleave;
// formatting into a String first and writing it once keeps a line together.
#pragma once

#include <errno.h>
#include <unistd.h>

#include "alloc/src/string/string.h"
#include "core/src/fmt/result.h"
#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "core/src/str/str.h"
#include "std/src/io/error/predefined.h"
#include "std/src/io/result.h"
#include "std/src/os/fd/owned.h"

namespace vesk::fmt {

// Writes all `len` bytes to `fd`; the error of the first failed write.
inline ::vesk::std::io::Result<Unit> write_fd(int fd, const void* bytes, usize len) {
  const char* p = static_cast<const char*>(bytes);
  while (len > 0) {
    usize chunk = len < 0x7FFFFFFF ? len : 0x7FFFFFFF;
    ssize_t n = ::write(fd, p, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Err(::vesk::std::io::Error::from_os_code(errno));
    }
    if (n == 0) return Err(::vesk::std::io::Error(::vesk::std::io::error::WRITE_ALL_EOF));
    p += n;
    len -= static_cast<usize>(n);
  }
  return Ok();
}
inline ::vesk::std::io::Result<Unit> write_fd(int fd, Str text) {
  return write_fd(fd, text.data(), text.len());
}
inline ::vesk::std::io::Result<Unit> write_fd(int fd, const alloc::string::String& text) {
  return write_fd(fd, text.bytes(), text.len());
}
inline ::vesk::std::io::Result<Unit> write_fd(::vesk::std::os::fd::BorrowedFd fd, const void* bytes,
                                              usize len) {
  return write_fd(fd.as_raw_fd(), bytes, len);
}
inline ::vesk::std::io::Result<Unit> write_fd(::vesk::std::os::fd::BorrowedFd fd, Str text) {
  return write_fd(fd.as_raw_fd(), text.data(), text.len());
}
inline ::vesk::std::io::Result<Unit> write_fd(::vesk::std::os::fd::BorrowedFd fd,
                                              const alloc::string::String& text) {
  return write_fd(fd.as_raw_fd(), text.bytes(), text.len());
}

// A sink (vesk/fmt/sink.h) over a descriptor. After a failed write it refuses
// everything, and error() holds the error of that write.
class FdWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  explicit FdWriter(::vesk::std::os::fd::BorrowedFd fd) : fd_(fd.as_raw_fd()) {}

  core::fmt::Result write_str(Str text) {
    if (error_.is_some()) return core::fmt::Result::Err;
    auto written = write_fd(fd_, text);
    if (written.is_ok()) return core::fmt::Result::Ok;
    error_ = static_cast<decltype(written)&&>(written).error();
    return core::fmt::Result::Err;
  }

  int fd() const { return fd_; }
  // The error of the failed write; None while every write succeeded.
  const core::option::Option<::vesk::std::io::Error>& error() const { return error_; }

 private:
  int fd_;
  core::option::Option<::vesk::std::io::Error> error_;
};

}  // namespace vesk::fmt
