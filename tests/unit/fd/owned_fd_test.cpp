// Owned and borrowed descriptors: who closes what and when, duplicates at 3
// or above with close-on-exec, the -1 check at the caller's position, and
// the Debug forms.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "std/src/os/fd/owned.h"
#include "support/text.h"
#include "unit/fd/fd_support.h"

namespace vesk_test {
namespace {

using vesk::std::os::fd::BorrowedFd;
using vesk::std::os::fd::OwnedFd;

// A fresh descriptor that the test owns as a raw number.
int fresh_fd() {
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  return fd;
}

TEST(OwnedFd, DropClosesOnceAndMovesHandOwnershipOver) {
  int raw = fresh_fd();
  int reused;
  {
    OwnedFd a = OwnedFd::from_raw_fd(raw);
    EXPECT_EQ(a.as_raw_fd(), raw);
    OwnedFd b = std::move(a);
    EXPECT_EQ(a.as_raw_fd(), -1);
    EXPECT_EQ(b.as_raw_fd(), raw);
    {
      OwnedFd c = std::move(b);
      EXPECT_TRUE(is_open(raw));
    }
    EXPECT_FALSE(is_open(raw));
    // The number comes back for the next open; the moved-from values must
    // leave it alone when they go.
    reused = fresh_fd();
    EXPECT_EQ(reused, raw);
  }
  EXPECT_TRUE(is_open(reused));
  ::close(reused);
}

TEST(OwnedFd, AssigningClosesTheOldDescriptor) {
  int first = fresh_fd();
  int second = fresh_fd();
  OwnedFd a = OwnedFd::from_raw_fd(first);
  a = OwnedFd::from_raw_fd(second);
  EXPECT_FALSE(is_open(first));
  EXPECT_TRUE(is_open(second));
  a = std::move(a);
  EXPECT_TRUE(is_open(second));
}

TEST(OwnedFd, IntoRawFdEndsOwnershipWithoutClosing) {
  int raw = fresh_fd();
  int back;
  {
    OwnedFd a = OwnedFd::from_raw_fd(raw);
    back = std::move(a).into_raw_fd();
    EXPECT_EQ(a.as_raw_fd(), -1);
  }
  EXPECT_EQ(back, raw);
  EXPECT_TRUE(is_open(raw));
  ::close(raw);
}

TEST(OwnedFd, ClonesAreNewDescriptorsAtThreeOrAboveWithCloseOnExec) {
  // Descriptor 0 is not close-on-exec; its duplicate is.
  BorrowedFd zero = BorrowedFd::borrow_raw(0);
  auto from_zero = zero.try_clone_to_owned();
  ASSERT_TRUE(from_zero.is_ok());
  EXPECT_GE(from_zero.value().as_raw_fd(), 3);
  EXPECT_TRUE(is_cloexec(from_zero.value().as_raw_fd()));

  OwnedFd original = OwnedFd::from_raw_fd(fresh_fd());
  auto copy = original.try_clone();
  ASSERT_TRUE(copy.is_ok());
  EXPECT_NE(copy.value().as_raw_fd(), original.as_raw_fd());
  EXPECT_GE(copy.value().as_raw_fd(), 3);
  EXPECT_TRUE(is_cloexec(copy.value().as_raw_fd()));
  // Both refer to one open file: its status flags are shared.
  EXPECT_EQ(::fcntl(copy.value().as_raw_fd(), F_GETFL), ::fcntl(original.as_raw_fd(), F_GETFL));
}

TEST(OwnedFd, CloneOfAClosedNumberIsTheOsError) {
  int raw = fresh_fd();
  ::close(raw);
  auto copy = BorrowedFd::borrow_raw(raw).try_clone_to_owned();
  EXPECT_EQ(os_code_of(copy), EBADF);
}

TEST(OwnedFd, BorrowedViewHasTheSameNumberAndClosesNothing) {
  int raw = fresh_fd();
  OwnedFd owner = OwnedFd::from_raw_fd(raw);
  {
    BorrowedFd b = owner.as_fd();
    BorrowedFd c = b;
    EXPECT_EQ(c.as_raw_fd(), raw);
  }
  EXPECT_TRUE(is_open(raw));
}

TEST(OwnedFd, Debug) {
  int raw = fresh_fd();
  OwnedFd owner = OwnedFd::from_raw_fd(raw);
  std::string n = std::to_string(raw);
  EXPECT_EQ(formatted<"{:?}">(owner), "OwnedFd { fd: " + n + " }");
  EXPECT_EQ(formatted<"{:?}">(owner.as_fd()), "BorrowedFd { fd: " + n + " }");
  EXPECT_EQ(formatted<"{:#?}">(owner), "OwnedFd {\n    fd: " + n + ",\n}");
  EXPECT_EQ(formatted<"{:?}">(BorrowedFd::borrow_raw(0)), "BorrowedFd { fd: 0 }");
}

// The report names the line that passed -1, not the library's.
TEST(OwnedFdDeathTest, MinusOnePanicsAtTheCallersPosition) {
  EXPECT_DEATH((void)OwnedFd::from_raw_fd(-1), "owned_fd_test\\.cpp:[0-9]+:[0-9]+:\nfd != -1\n");
  EXPECT_DEATH((void)BorrowedFd::borrow_raw(-1), "owned_fd_test\\.cpp:[0-9]+:[0-9]+:\nfd != -1\n");
}

}  // namespace
}  // namespace vesk_test
