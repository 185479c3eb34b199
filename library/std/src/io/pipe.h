// Anonymous pipes: pipe() gives the read end and the write end, each one
// descriptor, both close-on-exec.
//
//   auto [reader, writer] = VESK_TRY(io::pipe::pipe());
//   VESK_TRY(writer.write(bytes, len));
//   drop the writer, and reader.read gives 0 once the data is read
//
// Writing after the read end is closed fails with BrokenPipe (EPIPE) when
// the process ignores SIGPIPE, as start-up leaves it by default; otherwise
// the signal ends the process. Both ends read or write through a shared
// (const) reference too, convert to and from OwnedFd, and close their
// descriptor once, when dropped. Debug: `PipeReader(FileDesc(OwnedFd { fd:
// 3 }))`, and likewise for PipeWriter.
#pragma once

#include "alloc/src/vec/vec.h"
#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/io/borrowed_buf.h"
#include "core/src/ops/try_trait.h"
#include "std/src/io/io_slice.h"
#include "std/src/io/result.h"
#include "std/src/os/fd/owned.h"
#include "std/src/sys/fd/unix.h"

namespace vesk::std::io::pipe {

using os::fd::owned::BorrowedFd;
using os::fd::owned::OwnedFd;
using os::fd::raw::RawFd;
using sys::fd::unix::FileDesc;

// The read end of a pipe: the read contract through its descriptor.
class PipeReader {
 public:
  explicit PipeReader(FileDesc fd) : inner_(static_cast<FileDesc&&>(fd)) {}
  explicit PipeReader(OwnedFd fd) : inner_(static_cast<OwnedFd&&>(fd)) {}
  // Takes ownership of `fd`; -1 panics with "fd != -1".
  static PipeReader from_raw_fd(RawFd fd, core::panic::CallerSite site = core::panic::CallerSite::current()) {
    return PipeReader(OwnedFd::from_raw_fd(fd, site));
  }

  // A second reader of the same pipe: a new descriptor >= 3, close-on-exec.
  Result<PipeReader> try_clone() const { return Ok(PipeReader(VESK_TRY(inner_.duplicate()))); }

  Result<usize> read(u8* dst, usize len) const { return inner_.read(dst, len); }
  Result<usize> read_vectored(IoSliceMut* slices, usize count) const {
    return inner_.read_vectored(slices, count);
  }
  bool is_read_vectored() const { return true; }
  Result<Unit> read_buf(core::io::borrowed_buf::BorrowedCursor cursor) const {
    return inner_.read_buf(cursor);
  }
  Result<usize> read_to_end(::vesk::alloc::vec::Vec<u8>& buf) const { return inner_.read_to_end(buf); }

  BorrowedFd as_fd() const { return inner_.as_fd(); }
  RawFd as_raw_fd() const { return inner_.as_raw_fd(); }
  RawFd into_raw_fd() && { return static_cast<FileDesc&&>(inner_).into_raw_fd(); }
  OwnedFd into_owned_fd() && { return static_cast<FileDesc&&>(inner_).into_inner(); }
  const FileDesc& as_inner() const { return inner_; }

 private:
  FileDesc inner_;
};

// The write end of a pipe: the write contract through its descriptor.
class PipeWriter {
 public:
  explicit PipeWriter(FileDesc fd) : inner_(static_cast<FileDesc&&>(fd)) {}
  explicit PipeWriter(OwnedFd fd) : inner_(static_cast<OwnedFd&&>(fd)) {}
  static PipeWriter from_raw_fd(RawFd fd, core::panic::CallerSite site = core::panic::CallerSite::current()) {
    return PipeWriter(OwnedFd::from_raw_fd(fd, site));
  }

  // A second writer of the same pipe: a new descriptor >= 3, close-on-exec.
  Result<PipeWriter> try_clone() const { return Ok(PipeWriter(VESK_TRY(inner_.duplicate()))); }

  Result<usize> write(const u8* data, usize len) const { return inner_.write(data, len); }
  Result<usize> write_vectored(const IoSlice* slices, usize count) const {
    return inner_.write_vectored(slices, count);
  }
  bool is_write_vectored() const { return true; }
  // Nothing is buffered.
  Result<Unit> flush() const { return Ok(); }

  BorrowedFd as_fd() const { return inner_.as_fd(); }
  RawFd as_raw_fd() const { return inner_.as_raw_fd(); }
  RawFd into_raw_fd() && { return static_cast<FileDesc&&>(inner_).into_raw_fd(); }
  OwnedFd into_owned_fd() && { return static_cast<FileDesc&&>(inner_).into_inner(); }
  const FileDesc& as_inner() const { return inner_; }

 private:
  FileDesc inner_;
};

// The two ends of a new pipe: auto [reader, writer] = ...
struct Pipe {
  PipeReader reader;
  PipeWriter writer;
};

// pipe2(O_CLOEXEC): both ends, or the OS error (EMFILE when the process is
// out of descriptors).
VESK_EXPORT Result<Pipe> pipe();

}  // namespace vesk::std::io::pipe

namespace vesk::core::fmt {
template <>
struct Debug<::vesk::std::io::pipe::PipeReader> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::io::pipe::PipeReader& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<::vesk::std::io::pipe::PipeWriter> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::io::pipe::PipeWriter& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
