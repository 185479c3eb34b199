// Writing to descriptors: every byte arrives, through short writes and
// interrupted ones, and errors come back as the io::Error of the failed
// write.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "support/text.h"
#include "vesk/fmt.h"
#include "vesk/io.h"

namespace {

using vesk::Str;

struct Pipe {
  int fds[2];
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
  }
  int reader() const { return fds[0]; }
  int writer() const { return fds[1]; }
  void close_writer() {
    ::close(fds[1]);
    fds[1] = -1;
  }
};

// Everything until end of file.
std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buf, static_cast<size_t>(n));
  }
}

TEST(WriteFd, TextsAndStrings) {
  Pipe p;
  ASSERT_TRUE(vesk::fmt::write_fd(p.writer(), Str("literal, ")).is_ok());
  ASSERT_TRUE(vesk::fmt::write_fd(p.writer(), vesk::fmt::format<"{} and {:?}, ">(1, Str("two"))).is_ok());
  ASSERT_TRUE(vesk::fmt::write_fd(p.writer(), std::string("a std::string")).is_ok());
  ASSERT_TRUE(vesk::fmt::write_fd(p.writer(), "", 0).is_ok());
  p.close_writer();
  EXPECT_EQ(read_all(p.reader()), "literal, 1 and \"two\", a std::string");
}

// More than a pipe holds, read slowly: the kernel takes the text in several
// short writes.
TEST(WriteFd, ShortWritesContinue) {
  Pipe p;
  std::string big(1 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  std::string got;
  std::thread reader([&] { got = read_all(p.reader()); });
  auto written = vesk::fmt::write_fd(p.writer(), Str(big.data(), big.size()));
  p.close_writer();
  reader.join();
  EXPECT_TRUE(written.is_ok());
  EXPECT_EQ(got.size(), big.size());
  EXPECT_TRUE(got == big);
}

std::atomic<int> interruptions{0};
void count_interruption(int) { interruptions.fetch_add(1); }

// A write blocked on a full pipe and interrupted by signals (whose handler
// does not restart calls) is repeated until the reader makes room.
TEST(WriteFd, InterruptedWritesAreRepeated) {
  Pipe p;
  int flags = ::fcntl(p.writer(), F_GETFL);
  ASSERT_EQ(::fcntl(p.writer(), F_SETFL, flags | O_NONBLOCK), 0);
  std::string filler;
  char chunk[4096] = {};
  for (;;) {
    ssize_t n = ::write(p.writer(), chunk, sizeof chunk);
    if (n <= 0) break;
    filler.append(chunk, static_cast<size_t>(n));
  }
  ASSERT_EQ(::fcntl(p.writer(), F_SETFL, flags), 0);

  struct sigaction action = {}, previous = {};
  action.sa_handler = count_interruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
  interruptions = 0;
  pthread_t writer = ::pthread_self();
  std::string got;
  std::thread helper([&] {
    // One signal at a time, each after the last was handled: pending
    // signals of one kind merge into one.
    for (int i = 0; i < 10; ++i) {
      ::usleep(5000);
      ::pthread_kill(writer, SIGUSR1);
      while (interruptions.load() <= i) ::usleep(100);
    }
    got = read_all(p.reader());
  });
  auto written = vesk::fmt::write_fd(p.writer(), Str("after the filler"));
  p.close_writer();
  helper.join();
  ::sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_TRUE(written.is_ok()) << (written.is_err()
                                       ? vesk_test::to_std(vesk::fmt::format<"{}">(written.error()))
                                       : "");
  EXPECT_EQ(interruptions.load(), 10);
  ASSERT_EQ(got.size(), filler.size() + 16);
  EXPECT_EQ(got.substr(filler.size()), "after the filler");
}

TEST(WriteFd, ErrorsAreTheErrnoOfTheWrite) {
  auto bad = vesk::fmt::write_fd(-1, Str("x"));
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error().os_code(), vesk::core::option::Some(EBADF));

  // The read end of a pipe cannot be written.
  Pipe p;
  auto wrong_end = vesk::fmt::write_fd(p.reader(), Str("x"));
  ASSERT_TRUE(wrong_end.is_err());
  EXPECT_EQ(wrong_end.error().os_code(), vesk::core::option::Some(EBADF));
}

// The library's descriptors are written through their borrowed form.
TEST(WriteFd, BorrowedDescriptors) {
  auto [reader, writer] = vx::io::pipe().unwrap();
  ASSERT_TRUE(vx::write_fd(writer.as_fd(), Str("borrowed, ")).is_ok());
  vx::FdWriter out(writer.as_fd());
  EXPECT_EQ(out.fd(), writer.as_raw_fd());
  EXPECT_EQ(vx::format_to<"{:?}">(out, writer.as_fd()), vesk::core::fmt::Result::Ok);
  { vx::io::PipeWriter done = std::move(writer); }
  EXPECT_EQ(read_all(reader.as_raw_fd()), "borrowed, BorrowedFd { fd: " + std::to_string(out.fd()) + " }");
}

TEST(FdWriter, SinkOverADescriptor) {
  Pipe p;
  vesk::fmt::FdWriter out(p.writer());
  EXPECT_EQ(out.fd(), p.writer());
  EXPECT_EQ(vesk::fmt::format_to<"{:>5}|{:<3}|\n">(out, 42, Str("ab")), vesk::core::fmt::Result::Ok);
  EXPECT_TRUE(out.error().is_none());
  p.close_writer();
  EXPECT_EQ(read_all(p.reader()), "   42|ab |\n");
}

TEST(FdWriter, RefusesEverythingAfterAFailure) {
  vesk::fmt::FdWriter out(-1);
  EXPECT_EQ(vesk::fmt::format_to<"{}">(out, 1), vesk::core::fmt::Result::Err);
  ASSERT_TRUE(out.error().is_some());
  EXPECT_EQ(out.error().value().os_code(), vesk::core::option::Some(EBADF));
  EXPECT_EQ(out.write_str(Str("x")), vesk::core::fmt::Result::Err);
  EXPECT_EQ(out.error().value().os_code(), vesk::core::option::Some(EBADF));
}

}  // namespace
