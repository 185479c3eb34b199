// Writing text to a file descriptor, until the standard streams arrive:
//
//   vx::write_fd(1, vx::format<"{} items\n">(n));   a String, a Str, a literal...
//   vx::FdWriter out(2);
//   vx::format_to<"{:>8}|\n">(out, value);        a sink: one write per piece
//
// Both are unbuffered and write every byte: a write that the kernel cut short
// continues with the rest, one interrupted by a signal (EINTR) is repeated,
// and each write passes at most 2147483647 bytes. Any other failure stops
// with the C library's errno value (EIO when a write took no bytes at all);
// bytes already written stay written. The descriptor is borrowed: neither
// closes it. Writes from several threads to one descriptor may interleave;
// formatting into a String first and writing it once keeps a line together.
#pragma once

#include <errno.h>
#include <unistd.h>

#include "alloc/src/string/string.h"
#include "core/src/fmt/result.h"
#include "core/src/result/result.h"
#include "core/src/str/str.h"

namespace vesk::fmt {

// Writes all `len` bytes to `fd`; Err(errno) on the first failed write.
inline Result<Unit, int> write_fd(int fd, const void* bytes, usize len) {
  const char* p = static_cast<const char*>(bytes);
  while (len > 0) {
    usize chunk = len < 0x7FFFFFFF ? len : 0x7FFFFFFF;
    ssize_t n = ::write(fd, p, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Err(errno);
    }
    if (n == 0) return Err(EIO);
    p += n;
    len -= static_cast<usize>(n);
  }
  return Ok();
}
inline Result<Unit, int> write_fd(int fd, Str text) { return write_fd(fd, text.data(), text.len()); }
inline Result<Unit, int> write_fd(int fd, const alloc::string::String& text) {
  return write_fd(fd, text.bytes(), text.len());
}

// A sink (vesk/fmt/sink.h) over a descriptor. After a failed write it refuses
// everything, and error() gives the errno of that write.
class FdWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}

  core::fmt::Result write_str(Str text) {
    if (error_ != 0) return core::fmt::Result::Err;
    auto written = write_fd(fd_, text);
    if (written.is_ok()) return core::fmt::Result::Ok;
    error_ = written.error();
    return core::fmt::Result::Err;
  }

  int fd() const { return fd_; }
  // The errno of the failed write, 0 while every write succeeded.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace vesk::fmt
