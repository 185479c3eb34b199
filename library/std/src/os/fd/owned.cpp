// The portable part of the owned and borrowed descriptors; the system calls
// (close, duplication) are in sys/fd/owned_unix.cpp.
#include "std/src/os/fd/owned.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"

namespace vesk::std::os::fd::owned {

void BorrowedFd::fd_is_minus_one(const core::panic::Location& location) {
  core::panicking::panic("fd != -1", location);
}

}  // namespace vesk::std::os::fd::owned

namespace vesk::core::fmt {

Result Debug<std::os::fd::owned::OwnedFd>::fmt(const void* value, Formatter* f) {
  i32 fd = static_cast<const std::os::fd::owned::OwnedFd*>(value)->as_raw_fd();
  return f->debug_struct("OwnedFd").field("fd", fd).finish();
}

Result Debug<std::os::fd::owned::BorrowedFd>::fmt(const void* value, Formatter* f) {
  i32 fd = static_cast<const std::os::fd::owned::BorrowedFd*>(value)->as_raw_fd();
  return f->debug_struct("BorrowedFd").field("fd", fd).finish();
}

}  // namespace vesk::core::fmt
