// I/O errors and results, descriptors and pipes:
//
//   vx::io::Result<vx::usize> r = ...;                  Result<T, vx::io::Error>
//   auto e = vx::io::Error::from_os_code(ENOENT);       e.kind() == NotFound
//   vx::io::Error::from_current_errno()                 right after a failed C call
//   vx::io::Error(vx::io::ErrorKind::WriteZero)         a bare kind
//   vx::io::Error::new_(vx::io::ErrorKind::Other, "no such key")   a message
//   vx::io::Error::new_(kind, Missing{...})             any error object (vesk/error.h)
//   e.kind(), e.os_code(), e.source(), e.is_interrupted()
//   vx::format<"{}">(e)    "No such file or directory (os error 2)"
//   vx::format<"{:?}">(e)  Os { code: 2, kind: NotFound, message: "No such file or directory" }
//
// An Error is two words and move-only; only one made by new_ owns memory.
// constexpr vx::io::StaticMessage records make errors that allocate nothing:
//   static constexpr vx::io::StaticMessage TOO_LONG{vx::io::ErrorKind::InvalidInput, "line too long"};
//   return vx::Err(vx::io::Error(TOO_LONG));
//
// Descriptors: a vx::io::OwnedFd closes its descriptor once, when it is
// destroyed; a vx::io::BorrowedFd is the same number, never closed.
//   auto fd = vx::io::OwnedFd::from_raw_fd(raw);    takes it over (-1 panics "fd != -1")
//   auto copy = fd.try_clone();                     a new number >= 3, close-on-exec
//   int n = std::move(fd).into_raw_fd();            gives it up without closing
//   vx::format<"{:?}">(fd.as_fd())                  BorrowedFd { fd: 3 }
//
// Pipes: both ends close-on-exec, each closing its descriptor once.
//   auto [reader, writer] = vx::io::pipe().unwrap();      an io::Result<vx::io::Pipe>
//   writer.write(bytes, len)        io::Result<usize>: how many it took (at most 2147483647)
//   writer.write_vectored(slices, n)   at most 1024 vx::io::IoSlice of one call
//   reader.read(buf, len)           0 once every writer is gone
//   reader.read_to_end(vec)         appends to a vx::Vec<vx::u8> until the end of input
//   vx::write_fd(writer.as_fd(), text), vx::FdWriter(writer.as_fd())   all of a text
// A write after every reader is gone gives ErrorKind::BrokenPipe, since
// start-up ignores SIGPIPE by default. Reads and writes are one call each:
// EINTR comes back as an error of kind Interrupted. Debug of an end:
// PipeReader(FileDesc(OwnedFd { fd: 3 })).
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/io/borrowed_buf.h"
#include "core/src/io/error/error_kind.h"
#include "core/src/slice/slice.h"
#include "std/src/io/error/error.h"
#include "std/src/io/io_slice.h"
#include "std/src/io/pipe.h"
#include "std/src/io/result.h"
#include "std/src/os/fd/owned.h"
#include "vesk/error.h"
#include "vesk/memory.h"
#include "vesk/result.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::core::slice::Slice;

namespace io {

using vesk::core::io::borrowed_buf::BorrowedBuf;
using vesk::core::io::borrowed_buf::BorrowedCursor;
using vesk::std::io::IoSlice;
using vesk::std::io::IoSliceMut;
using vesk::std::io::Result;
using vesk::std::io::error::Error;
using vesk::std::io::error::ErrorKind;
using vesk::std::io::error::RawOsError;
using vesk::std::io::error::StaticMessage;
using vesk::std::io::pipe::Pipe;
using vesk::std::io::pipe::pipe;
using vesk::std::io::pipe::PipeReader;
using vesk::std::io::pipe::PipeWriter;
using vesk::std::os::fd::BorrowedFd;
using vesk::std::os::fd::OwnedFd;
using vesk::std::os::fd::RawFd;

}  // namespace io

}  // namespace vx
