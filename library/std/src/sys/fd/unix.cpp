/*
 * Carries out descriptor I/O as thin wrappers over system calls. Lengths and slice counts are
 * clamped first, then the call runs on the raw descriptor, and a negative return becomes the
 * current errno. The plain and vectored forms hand back the byte count, while the cursor forms
 * advance the cursor by it. A short transfer is passed on as it is, so callers that need
 * everything must loop.
 */
#include "std/src/sys/fd/unix.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "core/src/fmt/builders/builders.h"
#include "core/src/ops/try_trait.h"
#include "std/src/io/default_read_to_end.h"

namespace vesk::std::sys::fd::unix {

namespace {

using io::Error;

// The largest count one call passes: the kernel cuts larger ones itself, but
// a count above the signed 32-bit range would not survive as the result.
constexpr usize READ_LIMIT = 0x7FFFFFFF;
// The kernel's IOV_MAX: readv and writev refuse longer lists.
constexpr usize MAX_IOV = 1024;

static_assert(sizeof(off_t) == 8, "64-bit file offsets");
// These checks back the casts in as_iovecs: with another size or alignment the kernel would take
// wrong addresses and lengths from the array.
static_assert(sizeof(io::IoSlice) == sizeof(iovec) && alignof(io::IoSlice) == alignof(iovec));
static_assert(sizeof(io::IoSliceMut) == sizeof(iovec) && alignof(io::IoSliceMut) == alignof(iovec));
// A length at offset 4 holds only where pointers have 4 bytes, so a 64-bit target stops here at
// compile time.
static_assert(__builtin_offsetof(iovec, iov_base) == 0 && __builtin_offsetof(iovec, iov_len) == 4);

// For example, 3000000000 becomes 2147483647, and 10 stays 10.
constexpr usize capped(usize len) { return len < READ_LIMIT ? len : READ_LIMIT; }
// The clamp comes before the cast, so the int cannot overflow: 5000 slices become 1024.
constexpr int iov_count(usize count) { return static_cast<int>(count < MAX_IOV ? count : MAX_IOV); }

// The slices as the C library's array; the layouts are the same.
const iovec* as_iovecs(const io::IoSlice* slices) { return reinterpret_cast<const iovec*>(slices); }
const iovec* as_iovecs(const io::IoSliceMut* slices) { return reinterpret_cast<const iovec*>(slices); }

// Takes the result straight from the system call; another C library call in between could
// overwrite errno.
io::Result<usize> count_of(ssize_t n) {
  if (n < 0) return Err(Error::from_current_errno());
  return Ok(static_cast<usize>(n));
}

}  // namespace

io::Result<usize> FileDesc::read(u8* dst, usize len) const {
  return count_of(::read(as_raw_fd(), dst, capped(len)));
}

io::Result<Unit> FileDesc::read_buf(BorrowedCursor cursor) const {
  ssize_t n = ::read(as_raw_fd(), cursor.as_mut(), capped(cursor.capacity()));
  if (n < 0) return Err(Error::from_current_errno());
  // The kernel fills at most the length it was given, so n stays within the capacity and needs no
  // check. At the end of input n is 0 and the cursor stays put.
  cursor.advance_unchecked(static_cast<usize>(n));
  return Ok();
}

io::Result<usize> FileDesc::read_vectored(io::IoSliceMut* slices, usize count) const {
  return count_of(::readv(as_raw_fd(), as_iovecs(slices), iov_count(count)));
}

io::Result<usize> FileDesc::read_to_end(::vesk::alloc::vec::Vec<u8>& buf) const {
  return io::default_read_to_end(*this, buf, core::option::None);
}

io::Result<usize> FileDesc::read_at(u8* dst, usize len, u64 offset) const {
  // An offset of 2^63 or more turns negative in the cast, and the kernel refuses it with EINVAL.
  return count_of(::pread64(as_raw_fd(), dst, capped(len), static_cast<off64_t>(offset)));
}

io::Result<Unit> FileDesc::read_buf_at(BorrowedCursor cursor, u64 offset) const {
  ssize_t n =
      ::pread64(as_raw_fd(), cursor.as_mut(), capped(cursor.capacity()), static_cast<off64_t>(offset));
  if (n < 0) return Err(Error::from_current_errno());
  cursor.advance_unchecked(static_cast<usize>(n));
  return Ok();
}

io::Result<usize> FileDesc::read_vectored_at(io::IoSliceMut* slices, usize count, u64 offset) const {
  return count_of(::preadv64(as_raw_fd(), as_iovecs(slices), iov_count(count), static_cast<off64_t>(offset)));
}

io::Result<usize> FileDesc::write(const u8* data, usize len) const {
  return count_of(::write(as_raw_fd(), data, capped(len)));
}

io::Result<usize> FileDesc::write_vectored(const io::IoSlice* slices, usize count) const {
  return count_of(::writev(as_raw_fd(), as_iovecs(slices), iov_count(count)));
}

io::Result<usize> FileDesc::write_at(const u8* data, usize len, u64 offset) const {
  return count_of(::pwrite64(as_raw_fd(), data, capped(len), static_cast<off64_t>(offset)));
}

io::Result<usize> FileDesc::write_vectored_at(const io::IoSlice* slices, usize count, u64 offset) const {
  return count_of(
      ::pwritev64(as_raw_fd(), as_iovecs(slices), iov_count(count), static_cast<off64_t>(offset)));
}

io::Result<Unit> FileDesc::set_cloexec() const {
  int previous = ::fcntl(as_raw_fd(), F_GETFD);
  if (previous == -1) return Err(Error::from_current_errno());
  // F_SETFD replaces the whole flag set, so the bits read before are carried over.
  int flags = previous | FD_CLOEXEC;
  if (flags != previous && ::fcntl(as_raw_fd(), F_SETFD, flags) == -1)
    return Err(Error::from_current_errno());
  return Ok();
}

io::Result<Unit> FileDesc::set_nonblocking(bool nonblocking) const {
  // FIONBIO reads its argument through a pointer to int, hence the local. The mode belongs to the
  // open file, so duplicates of the descriptor change with it.
  int value = nonblocking ? 1 : 0;
  if (::ioctl(as_raw_fd(), FIONBIO, &value) == -1) return Err(Error::from_current_errno());
  return Ok();
}

// A failed clone returns its error from here; otherwise the new FileDesc owns the new descriptor,
// and each of the two is closed on its own.
io::Result<FileDesc> FileDesc::duplicate() const { return Ok(FileDesc(VESK_TRY(fd_.try_clone()))); }

}  // namespace vesk::std::sys::fd::unix

namespace vesk::core::fmt {

Result Debug<std::sys::fd::unix::FileDesc>::fmt(const void* value, Formatter* f) {
  const auto& self = *static_cast<const std::sys::fd::unix::FileDesc*>(value);
  return f->debug_tuple("FileDesc").field(self.as_inner()).finish();
}

}  // namespace vesk::core::fmt
