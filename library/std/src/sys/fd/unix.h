// FileDesc: an owned descriptor with the raw I/O operations that every
// descriptor-based reader and writer shares (pipes, files, sockets, the
// streams of child processes). Each operation is one system call, not
// repeated on EINTR (read_to_end, a loop, is the exception), and a failed
// call gives the OS error read right after it.
//
// Every read or write passes at most 2147483647 bytes and every vectored
// one at most 1024 slices (the kernel's IOV_MAX); the rest waits for the
// next call. Positioned calls take a 64-bit offset (pread64, pwrite64,
// preadv64, pwritev64) and leave the file position alone. The calls take
// const: the kernel serialises them, and the file position is shared by
// everyone who reads or writes the descriptor.
//
// Debug: `FileDesc(OwnedFd { fd: 3 })`.
#pragma once

#include "alloc/src/vec/vec.h"
#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/io/borrowed_buf.h"
#include "core/src/panic/location.h"
#include "std/src/io/io_slice.h"
#include "std/src/io/result.h"
#include "std/src/os/fd/owned.h"

namespace vesk::std::sys::fd::unix {

// The library's std::io (std::sys::io is the system side of its errors).
namespace io = ::vesk::std::io;
using core::io::borrowed_buf::BorrowedCursor;
using os::fd::owned::BorrowedFd;
using os::fd::owned::OwnedFd;
using os::fd::raw::RawFd;

class VESK_EXPORT FileDesc {
 public:
  explicit FileDesc(OwnedFd fd) : fd_(static_cast<OwnedFd&&>(fd)) {}
  // Takes ownership of `fd`; -1 panics with "fd != -1".
  static FileDesc from_raw_fd(RawFd fd, core::panic::CallerSite site = core::panic::CallerSite::current()) {
    return FileDesc(OwnedFd::from_raw_fd(fd, site));
  }

  RawFd as_raw_fd() const { return fd_.as_raw_fd(); }
  BorrowedFd as_fd() const { return fd_.as_fd(); }
  RawFd into_raw_fd() && { return static_cast<OwnedFd&&>(fd_).into_raw_fd(); }
  const OwnedFd& as_inner() const { return fd_; }
  OwnedFd into_inner() && { return static_cast<OwnedFd&&>(fd_); }

  // read(fd, dst, min(len, 2147483647)): the count, 0 at the end of input.
  io::Result<usize> read(u8* dst, usize len) const;
  // One read into the cursor's unfilled part (at most 2147483647 bytes),
  // advancing the cursor by the count.
  io::Result<Unit> read_buf(BorrowedCursor cursor) const;
  // readv over the first min(count, 1024) slices.
  io::Result<usize> read_vectored(io::IoSliceMut* slices, usize count) const;
  bool is_read_vectored() const { return true; }
  // Reads everything up to the end of input (std::io::default_read_to_end
  // without a size hint, interrupted reads repeated); the count appended.
  io::Result<usize> read_to_end(::vesk::alloc::vec::Vec<u8>& buf) const;

  // pread64 at `offset`: as read, at a position.
  io::Result<usize> read_at(u8* dst, usize len, u64 offset) const;
  io::Result<Unit> read_buf_at(BorrowedCursor cursor, u64 offset) const;
  // preadv64 over the first min(count, 1024) slices.
  io::Result<usize> read_vectored_at(io::IoSliceMut* slices, usize count, u64 offset) const;

  // write(fd, data, min(len, 2147483647)): the count taken.
  io::Result<usize> write(const u8* data, usize len) const;
  // writev over the first min(count, 1024) slices.
  io::Result<usize> write_vectored(const io::IoSlice* slices, usize count) const;
  // Vectored writes are native.
  bool is_write_vectored() const { return true; }
  // pwrite64 and pwritev64 at `offset`.
  io::Result<usize> write_at(const u8* data, usize len, u64 offset) const;
  io::Result<usize> write_vectored_at(const io::IoSlice* slices, usize count, u64 offset) const;

  // Sets FD_CLOEXEC: fcntl(F_GETFD), then fcntl(F_SETFD) only when the flag
  // is not set yet.
  io::Result<Unit> set_cloexec() const;
  // ioctl(FIONBIO) with 1 or 0.
  io::Result<Unit> set_nonblocking(bool nonblocking) const;
  // A new descriptor for the same open file, at least 3 and close-on-exec.
  io::Result<FileDesc> duplicate() const;

 private:
  OwnedFd fd_;
};

static_assert(sizeof(FileDesc) == 4);

}  // namespace vesk::std::sys::fd::unix

namespace vesk::core::fmt {
template <>
struct Debug<::vesk::std::sys::fd::unix::FileDesc> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::sys::fd::unix::FileDesc& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
