// OwnedFd and BorrowedFd: a descriptor owned by exactly one value, which
// closes it when dropped, and one borrowed from such an owner for as long as
// the owner lives, which is never closed.
//
//   OwnedFd fd = OwnedFd::from_raw_fd(raw);     takes it over; -1 panics "fd != -1"
//   BorrowedFd b = fd.as_fd();                  the same number, not closed by b
//   OwnedFd copy = VESK_TRY(fd.try_clone());    a new number >= 3, close-on-exec
//   RawFd n = static_cast<OwnedFd&&>(fd).into_raw_fd();   ownership ends, nothing closed
//
// Dropping an OwnedFd calls close() once and ignores its result (EINTR too:
// the number may already be reused, so it is never closed twice). A moved-
// from OwnedFd holds -1, the empty state, and closes nothing. Duplicates are
// made with fcntl(F_DUPFD_CLOEXEC, 3): close-on-exec from the start, so that
// a concurrent fork and exec cannot inherit them, and never one of the
// standard descriptors. Debug: `OwnedFd { fd: 3 }`, `BorrowedFd { fd: 3 }`.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/panic/location.h"
#include "std/src/io/result.h"
#include "std/src/os/fd/raw.h"

namespace vesk::std::os::fd::owned {

using raw::RawFd;

class OwnedFd;

class VESK_EXPORT BorrowedFd {
 public:
  // A borrowed view of `fd`, which must stay open while it is used; -1
  // panics with "fd != -1" at the caller's position.
  static constexpr BorrowedFd borrow_raw(RawFd fd,
                                         core::panic::CallerSite site = core::panic::CallerSite::current()) {
    if (fd == -1) fd_is_minus_one(core::panic::at(site));
    return BorrowedFd(fd);
  }

  constexpr RawFd as_raw_fd() const { return fd_; }
  // A new owned descriptor for the same open file: fcntl(fd, F_DUPFD_CLOEXEC,
  // 3), at least 3 and close-on-exec; the OS error when it fails.
  io::Result<OwnedFd> try_clone_to_owned() const;

  // The panic of every conversion from -1: "fd != -1".
  [[noreturn]] static void fd_is_minus_one(const core::panic::Location& location);

 private:
  friend class OwnedFd;
  explicit constexpr BorrowedFd(RawFd fd) : fd_(fd) {}

  RawFd fd_;
};

class VESK_EXPORT OwnedFd {
 public:
  // Takes ownership of `fd`; -1 panics with "fd != -1" at the caller's
  // position.
  static OwnedFd from_raw_fd(RawFd fd, core::panic::CallerSite site = core::panic::CallerSite::current()) {
    if (fd == -1) BorrowedFd::fd_is_minus_one(core::panic::at(site));
    return OwnedFd(fd);
  }

  OwnedFd(OwnedFd&& other) : fd_(other.fd_) { other.fd_ = -1; }
  OwnedFd& operator=(OwnedFd&& other) {
    if (this != &other) {
      RawFd old = fd_;
      fd_ = other.fd_;
      other.fd_ = -1;
      if (old != -1) close_fd(old);
    }
    return *this;
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() {
    if (fd_ != -1) close_fd(fd_);
  }

  // The number; -1 after a move.
  RawFd as_raw_fd() const { return fd_; }
  BorrowedFd as_fd() const { return BorrowedFd(fd_); }
  // Ends the ownership without closing and gives the number back.
  RawFd into_raw_fd() && {
    RawFd fd = fd_;
    fd_ = -1;
    return fd;
  }
  // As BorrowedFd::try_clone_to_owned.
  io::Result<OwnedFd> try_clone() const { return as_fd().try_clone_to_owned(); }

 private:
  friend class BorrowedFd;
  explicit OwnedFd(RawFd fd) : fd_(fd) {}
  // close(fd), its result ignored.
  static void close_fd(RawFd fd);

  RawFd fd_;
};

static_assert(sizeof(OwnedFd) == 4 && sizeof(BorrowedFd) == 4);

}  // namespace vesk::std::os::fd::owned

namespace vesk::std::os::fd {
using owned::BorrowedFd;
using owned::OwnedFd;
using raw::RawFd;
}  // namespace vesk::std::os::fd

namespace vesk::core::fmt {
template <>
struct Debug<::vesk::std::os::fd::owned::OwnedFd> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::os::fd::owned::OwnedFd& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<::vesk::std::os::fd::owned::BorrowedFd> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::os::fd::owned::BorrowedFd& self, Formatter& f) {
    return fmt(&self, &f);
  }
};
}  // namespace vesk::core::fmt
