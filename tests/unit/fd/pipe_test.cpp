// Anonymous pipes through the public ends: data both ways, the end of input,
// close-on-exec on both ends and on clones, BrokenPipe once the reader is
// gone, conversions and Debug.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "std/src/io/pipe.h"
#include "support/text.h"
#include "unit/fd/fd_support.h"

namespace vesk_test {
namespace {

using vesk::u8;
using vesk::core::io::error::ErrorKind;
using vesk::std::io::pipe::Pipe;
using vesk::std::io::pipe::PipeReader;
using vesk::std::io::pipe::PipeWriter;

// Moves the whole Pipe out of the result, so the caller owns both ends. Tests either unpack it
// with a structured binding or keep it whole and use `.reader` and `.writer`.
Pipe new_pipe() {
  auto p = vesk::std::io::pipe::pipe();
  EXPECT_TRUE(p.is_ok());
  return std::move(p).value();
}

// Makes a single read call, not a loop, and returns what that call gave: at most the smaller of
// `max` and 64 bytes. While the pipe is empty and a writer is still open the read blocks. An empty
// string means the end of input, or a failed read that the EXPECT has already recorded.
std::string read_some(const PipeReader& r, size_t max) {
  u8 buf[64];
  auto n = r.read(buf, max < sizeof buf ? max : sizeof buf);
  EXPECT_TRUE(n.is_ok());
  return n.is_ok() ? std::string(reinterpret_cast<char*>(buf), n.value()) : "";
}

TEST(Pipe, BothEndsAreCloseOnExec) {
  auto [reader, writer] = new_pipe();
  EXPECT_NE(reader.as_raw_fd(), writer.as_raw_fd());
  EXPECT_TRUE(is_cloexec(reader.as_raw_fd()));
  EXPECT_TRUE(is_cloexec(writer.as_raw_fd()));
  // The read end cannot be written and the write end cannot be read.
  EXPECT_EQ(::fcntl(reader.as_raw_fd(), F_GETFL) & O_ACCMODE, O_RDONLY);
  // F_GETFL returns other status bits as well; the mask leaves just the access mode to compare.
  EXPECT_EQ(::fcntl(writer.as_raw_fd(), F_GETFL) & O_ACCMODE, O_WRONLY);
}

TEST(Pipe, DataBothWaysAndTheEndOfInput) {
  Pipe there = new_pipe();
  Pipe back = new_pipe();
  std::thread echo([&] {
    std::string got = read_some(there.reader, 4);
    std::string reply = "re:" + got;
    EXPECT_TRUE(back.writer.write(bytes(reply.c_str()), reply.size()).is_ok());
    // Moving the writer into a local closes the only write end of `back` when the lambda returns.
    // `back` itself lives until the end of the test, so without this move read_to_end below would
    // wait for ever.
    PipeWriter done = std::move(back.writer);
  });
  ASSERT_TRUE(there.writer.write(bytes("ping"), 4).is_ok());
  // Joining before reading cannot hang: the seven bytes of the reply fit in the pipe's buffer, so
  // the echo's write needs no reader at that moment.
  echo.join();
  vesk::alloc::vec::Vec<u8> all;
  auto r = back.reader.read_to_end(all);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(all.data()), all.len()), "re:ping");
  // Once every writer is gone, reads give 0.
  EXPECT_EQ(read_some(back.reader, 8), "");
  ASSERT_TRUE(there.writer.flush().is_ok());
}

TEST(Pipe, ClonesAreMoreEndsOfTheSamePipe) {
  auto [reader, writer] = new_pipe();
  auto second_writer = writer.try_clone();
  auto second_reader = reader.try_clone();
  ASSERT_TRUE(second_writer.is_ok());
  ASSERT_TRUE(second_reader.is_ok());
  for (int fd : {second_writer.value().as_raw_fd(), second_reader.value().as_raw_fd()}) {
    EXPECT_GE(fd, 3);
    EXPECT_TRUE(is_cloexec(fd));
  }
  ASSERT_TRUE(second_writer.value().write(bytes("via clone"), 9).is_ok());
  EXPECT_EQ(read_some(second_reader.value(), 9), "via clone");
  // The end of input waits for the last writer.
  { PipeWriter first = std::move(writer); }
  // The first writer is closed by now, so this write shows that the clone keeps the write side
  // open by itself.
  ASSERT_TRUE(second_writer.value().write(bytes("!"), 1).is_ok());
  { PipeWriter last = std::move(second_writer).value(); }
  // Both writers are gone, yet the byte sent earlier is still delivered; the end of input comes
  // with the read after it.
  EXPECT_EQ(read_some(reader, 8), "!");
  EXPECT_EQ(read_some(reader, 8), "");
}

// Two threads write through one shared (const) writer; nothing is lost.
TEST(Pipe, SharedEndsWorkFromSeveralThreads) {
  auto [reader, writer] = new_pipe();
  const PipeWriter& shared = writer;
  auto write_many = [&shared](const char* piece) {
    // A failed ASSERT returns from this lambda alone, which ends one thread's loop and not the
    // test. The two threads send 2000 bytes in all, few enough for the pipe to hold before
    // anything reads.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(shared.write(bytes(piece), 1).is_ok());
  };
  std::thread a(write_many, "a");
  std::thread b(write_many, "b");
  a.join();
  b.join();
  { PipeWriter done = std::move(writer); }
  vesk::alloc::vec::Vec<u8> all;
  ASSERT_TRUE(reader.read_to_end(all).is_ok());
  std::string s(reinterpret_cast<char*>(all.data()), all.len());
  EXPECT_EQ(s.size(), 2000u);
  // With 2000 bytes in total, 1000 of them 'a' leaves 1000 for the other thread. The order in
  // which the letters mix is not fixed, so only the counts are compared.
  EXPECT_EQ(std::count(s.begin(), s.end(), 'a'), 1000);
}

// With SIGPIPE ignored (start-up's default), a write without a reader is an
// error value.
TEST(Pipe, WriteWithoutReaderIsBrokenPipe) {
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  auto [reader, writer] = new_pipe();
  { PipeReader gone = std::move(reader); }
  // The result is kept and checked after the old SIGPIPE action is back in place, so an assertion
  // that leaves the test cannot leave the signal ignored for later tests.
  auto w = writer.write(bytes("lost"), 4);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(w.is_err());
  EXPECT_EQ(w.error().kind(), ErrorKind::BrokenPipe);
  EXPECT_EQ(os_code_of(w), EPIPE);
}

TEST(Pipe, ConversionsToAndFromOwnedDescriptors) {
  auto [reader, writer] = new_pipe();
  // The numbers are noted before the moves, because the ends give up their descriptors below and
  // the same numbers must turn up in the new owners.
  int r = reader.as_raw_fd();
  int w = writer.as_raw_fd();
  EXPECT_EQ(reader.as_fd().as_raw_fd(), r);
  vesk::std::os::fd::OwnedFd owned_reader = std::move(reader).into_owned_fd();
  EXPECT_EQ(owned_reader.as_raw_fd(), r);
  PipeReader again(std::move(owned_reader));
  // into_raw_fd gives the number up without closing it and from_raw_fd takes it over, so one
  // object at a time is responsible for closing it.
  PipeWriter from_raw = PipeWriter::from_raw_fd(std::move(writer).into_raw_fd());
  EXPECT_EQ(from_raw.as_raw_fd(), w);
  ASSERT_TRUE(from_raw.write(bytes("round"), 5).is_ok());
  EXPECT_EQ(read_some(again, 5), "round");
  EXPECT_TRUE(again.is_read_vectored());
  EXPECT_TRUE(from_raw.is_write_vectored());
}

TEST(Pipe, Debug) {
  auto [reader, writer] = new_pipe();
  std::string r = std::to_string(reader.as_raw_fd());
  std::string w = std::to_string(writer.as_raw_fd());
  EXPECT_EQ(formatted<"{:?}">(reader), "PipeReader(FileDesc(OwnedFd { fd: " + r + " }))");
  EXPECT_EQ(formatted<"{:?}">(writer), "PipeWriter(FileDesc(OwnedFd { fd: " + w + " }))");
}

TEST(PipeDeathTest, MinusOnePanics) {
  // The pattern asks for this file's name in the report, so a panic located inside the library
  // would not match.
  EXPECT_DEATH((void)PipeReader::from_raw_fd(-1), "pipe_test\\.cpp:[0-9]+:[0-9]+:\nfd != -1\n");
  EXPECT_DEATH((void)PipeWriter::from_raw_fd(-1), "pipe_test\\.cpp:[0-9]+:[0-9]+:\nfd != -1\n");
}

}  // namespace
}  // namespace vesk_test
