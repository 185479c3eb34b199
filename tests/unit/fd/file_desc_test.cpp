// FileDesc: each operation as one system call on real descriptors: pipes,
// and a sparse temporary file for the positioned calls above 4 GiB.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/src/io/borrowed_buf.h"
#include "std/src/sys/fd/unix.h"
#include "support/temp.h"
#include "support/text.h"
#include "unit/fd/fd_support.h"

namespace vesk_test {
namespace {

using vesk::u8;
using vesk::core::io::borrowed_buf::BorrowedBuf;
using vesk::core::io::error::ErrorKind;
using vesk::std::io::IoSlice;
using vesk::std::io::IoSliceMut;
using vesk::std::sys::fd::unix::FileDesc;

// Each end owns its descriptor and closes it when destroyed. Moving an end into a short-lived
// local therefore closes it early, which is how the tests produce the end of input.
struct RawPipe {
  FileDesc read;
  FileDesc write;
};
RawPipe raw_pipe() {
  int fds[2];
  // Not a fatal assertion, since those can only be used in functions that return void.
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  return RawPipe{FileDesc::from_raw_fd(fds[0]), FileDesc::from_raw_fd(fds[1])};
}

std::string text(const u8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST(FileDesc, ReadsAndWritesOneCallEach) {
  RawPipe p = raw_pipe();
  auto w = p.write.write(bytes("hello"), 5);
  ASSERT_TRUE(w.is_ok());
  EXPECT_EQ(w.value(), 5u);
  u8 buf[16];
  // A read of 0 bytes returns 0 at once and leaves the data where it is.
  auto none = p.read.read(buf, 0);
  ASSERT_TRUE(none.is_ok());
  EXPECT_EQ(none.value(), 0u);
  auto r = p.read.read(buf, 3);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(text(buf, r.value()), "hel");
  // Asks for 16 bytes and gets the two that are there: a read does not wait for a full buffer.
  r = p.read.read(buf, sizeof buf);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(text(buf, r.value()), "lo");
  // The end of input, once the writer is gone.
  { FileDesc gone = std::move(p.write); }
  // With the write end still open, this read of an empty pipe would block instead of returning 0.
  r = p.read.read(buf, sizeof buf);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 0u);
}

TEST(FileDesc, ReadBufAdvancesTheCursorByTheCount) {
  RawPipe p = raw_pipe();
  ASSERT_TRUE(p.write.write(bytes("abcdef"), 6).is_ok());
  // Smaller than the six bytes sent, so the first read fills it and ef stays in the pipe.
  u8 storage[4];
  BorrowedBuf buf = BorrowedBuf::from_uninit(storage, sizeof storage);
  auto cursor = buf.unfilled();
  // The reborrow lends the cursor for the call, so that its count can still be read afterwards.
  ASSERT_TRUE(p.read.read_buf(cursor.reborrow()).is_ok());
  EXPECT_EQ(cursor.written(), 4u);
  EXPECT_EQ(buf.len(), 4u);
  EXPECT_EQ(text(buf.filled().data(), buf.len()), "abcd");
  // A full cursor asks for nothing.
  ASSERT_TRUE(p.read.read_buf(buf.unfilled()).is_ok());
  EXPECT_EQ(buf.len(), 4u);
  // Makes the full storage writable again; without it the next read would ask for nothing.
  buf.clear();
  ASSERT_TRUE(p.read.read_buf(buf.unfilled()).is_ok());
  EXPECT_EQ(text(buf.filled().data(), buf.len()), "ef");
}

// The kernel refuses lists longer than 1024 (EINVAL); the calls pass the
// first 1024 and leave the rest for the next call.
TEST(FileDesc, VectoredCallsPassAtMost1024Slices) {
  // One-byte slices make the byte count equal to the number of slices passed: 1024 from the first
  // call and 976 from the second.
  RawPipe p = raw_pipe();
  std::vector<u8> out(2000);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<u8>(i * 7);
  // The slices point into the vector, which must not grow while they are in use.
  std::vector<IoSlice> to_write;
  for (size_t i = 0; i < out.size(); ++i) to_write.emplace_back(&out[i], 1);
  auto w = p.write.write_vectored(to_write.data(), to_write.size());
  ASSERT_TRUE(w.is_ok()) << formatted<"{}">(w.error());
  EXPECT_EQ(w.value(), 1024u);
  w = p.write.write_vectored(to_write.data() + 1024, to_write.size() - 1024);
  ASSERT_TRUE(w.is_ok());
  EXPECT_EQ(w.value(), 976u);

  // The filler shows that the read left the slices after the first 1024 alone.
  std::vector<u8> in(2000, 0xEE);
  std::vector<IoSliceMut> to_read;
  for (size_t i = 0; i < in.size(); ++i) to_read.emplace_back(&in[i], 1);
  auto r = p.read.read_vectored(to_read.data(), to_read.size());
  ASSERT_TRUE(r.is_ok()) << formatted<"{}">(r.error());
  EXPECT_EQ(r.value(), 1024u);
  for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(in[i], out[i]) << i;
  for (size_t i = 1024; i < in.size(); ++i) ASSERT_EQ(in[i], 0xEE) << i;
  EXPECT_TRUE(p.read.is_read_vectored());
  EXPECT_TRUE(p.write.is_write_vectored());
}

// The offsets are 64-bit: above 4 GiB in a sparse file, and the file
// position stays where it was.
TEST(FileDesc, PositionedCallsAboveFourGiB) {
  TempDir dir;
  // The raw number is kept for direct system calls that check the results; the FileDesc owns it
  // and closes it.
  int raw = ::open(dir.file("sparse").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(raw, 0);
  FileDesc file = FileDesc::from_raw_fd(raw);
  // Byte 5368709127. Cut to 32 bits it would be 1073741831, a different place in the file, so a
  // narrowed offset would not go unnoticed.
  const vesk::u64 at = (vesk::u64{5} << 30) + 7;

  IoSlice parts[] = {IoSlice(vesk::Str("vector")), IoSlice(vesk::Str("ed"))};
  auto w = file.write_vectored_at(parts, 2, at);
  ASSERT_TRUE(w.is_ok()) << formatted<"{}">(w.error());
  EXPECT_EQ(w.value(), 8u);
  char check[8];
  // Reads back with the system call itself, so a write and a read that are wrong in the same way
  // cannot hide each other.
  ASSERT_EQ(::pread64(raw, check, 8, static_cast<off64_t>(at)), 8);
  EXPECT_EQ(std::string(check, 8), "vectored");

  u8 a[3], b[5];
  IoSliceMut into[] = {IoSliceMut(a, 3), IoSliceMut(b, 5)};
  auto r = file.read_vectored_at(into, 2, at);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 8u);
  // The slices are filled in order: vec goes into the first and tored into the second.
  EXPECT_EQ(text(a, 3) + text(b, 5), "vectored");

  // Just above 4 GiB: cut to 32 bits this offset would be 1.
  const vesk::u64 high = (vesk::u64{4} << 30) + 1;
  w = file.write_at(bytes("plain"), 5, high);
  ASSERT_TRUE(w.is_ok());
  EXPECT_EQ(w.value(), 5u);
  u8 got[5];
  r = file.read_at(got, 5, high);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(text(got, r.value()), "plain");
  u8 storage[16];
  BorrowedBuf buf = BorrowedBuf::from_uninit(storage, sizeof storage);
  // Starts two bytes into the eight written and has room for 16, so it stops at the end of the
  // file with six.
  ASSERT_TRUE(file.read_buf_at(buf.unfilled(), at + 2).is_ok());
  EXPECT_EQ(text(buf.filled().data(), buf.len()), "ctored");

  struct stat st;
  ASSERT_EQ(::fstat(raw, &st), 0);
  // The write at the lower offset lies inside the file, so the end is still set by the first
  // write.
  EXPECT_EQ(static_cast<vesk::u64>(st.st_size), at + 8);
  EXPECT_EQ(::lseek(raw, 0, SEEK_CUR), 0);
}

TEST(FileDesc, CloseOnExecAndNonBlockingSwitches) {
  RawPipe p = raw_pipe();
  // dup clears the close-on-exec flag on the copy even though the pipe was made with it, which
  // gives a descriptor that lacks it.
  int plain = ::dup(p.read.as_raw_fd());
  ASSERT_GE(plain, 0);
  FileDesc inherited = FileDesc::from_raw_fd(plain);
  ASSERT_FALSE(is_cloexec(plain));
  ASSERT_TRUE(inherited.set_cloexec().is_ok());
  EXPECT_TRUE(is_cloexec(plain));
  // Setting the flag a second time has to succeed and leave it set.
  ASSERT_TRUE(inherited.set_cloexec().is_ok());
  EXPECT_TRUE(is_cloexec(plain));

  ASSERT_TRUE(p.read.set_nonblocking(true).is_ok());
  EXPECT_NE(::fcntl(p.read.as_raw_fd(), F_GETFL) & O_NONBLOCK, 0);
  u8 buf[4];
  // The pipe is empty but its write end is open. Otherwise the read would return 0 for the end of
  // input, not WouldBlock.
  auto r = p.read.read(buf, sizeof buf);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().kind(), ErrorKind::WouldBlock);
  ASSERT_TRUE(p.read.set_nonblocking(false).is_ok());
  EXPECT_EQ(::fcntl(p.read.as_raw_fd(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(FileDesc, DuplicateSharesTheOpenFile) {
  RawPipe p = raw_pipe();
  auto copy = p.write.duplicate();
  ASSERT_TRUE(copy.is_ok());
  int n = copy.value().as_raw_fd();
  // The copy has to stay clear of 0, 1 and 2, the standard streams.
  EXPECT_GE(n, 3);
  EXPECT_NE(n, p.write.as_raw_fd());
  EXPECT_TRUE(is_cloexec(n));
  ASSERT_TRUE(copy.value().write(bytes("dup"), 3).is_ok());
  u8 buf[3];
  auto r = p.read.read(buf, 3);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(text(buf, r.value()), "dup");
}

TEST(FileDesc, FailuresAreTheOsErrorOfTheCall) {
  RawPipe p = raw_pipe();
  u8 buf[4] = {};
  IoSlice out[] = {IoSlice(buf, 4)};
  IoSliceMut in[] = {IoSliceMut(buf, 4)};
  const struct {
    // The first letter of the label selects the expected code. The positioned calls, which start
    // with p, use the right end of the pipe and fail only because a pipe has no offsets (ESPIPE).
    // The others use the wrong end (EBADF).
    const char* what;
    int code;
  } cases[] = {
      {"read of the write end", os_code_of(p.write.read(buf, 4))},
      {"write to the read end", os_code_of(p.read.write(buf, 4))},
      {"readv of the write end", os_code_of(p.write.read_vectored(in, 1))},
      {"writev to the read end", os_code_of(p.read.write_vectored(out, 1))},
      {"pread on a pipe", os_code_of(p.read.read_at(buf, 4, 0))},
      {"pwrite on a pipe", os_code_of(p.write.write_at(buf, 4, 0))},
      {"preadv on a pipe", os_code_of(p.read.read_vectored_at(in, 1, 0))},
      {"pwritev on a pipe", os_code_of(p.write.write_vectored_at(out, 1, 0))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, c.what[0] == 'p' ? ESPIPE : EBADF) << c.what;
}

TEST(FileDesc, ReadToEndCollectsEverything) {
  RawPipe p = raw_pipe();
  // More than a pipe holds by default, so the writer needs its own thread: in a single thread it
  // would block before the reader starts.
  std::string sent(200000, '\0');
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('a' + i % 23);
  std::thread writer([&] {
    size_t done = 0;
    // A write to a pipe may take only part of the data, so the loop continues from the count
    // returned.
    while (done < sent.size()) {
      auto w = p.write.write(bytes(sent.data()) + done, sent.size() - done);
      ASSERT_TRUE(w.is_ok());
      done += w.value();
    }
    // Closes the write end. Without this the reader would wait for more data and never see the
    // end.
    FileDesc gone = std::move(p.write);
  });
  vesk::alloc::vec::Vec<u8> got;
  auto r = p.read.read_to_end(got);
  // Comes before the assertions, because a fatal one would return and destroy a thread that is
  // still joinable, which ends the program.
  writer.join();
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), sent.size());
  ASSERT_EQ(got.len(), sent.size());
  // Compared as a truth value, so that a failure does not print both texts of 200000 bytes.
  EXPECT_TRUE(text(got.data(), got.len()) == sent);
}

// An empty source costs no allocation; a vector sized exactly for the data
// does not grow.
TEST(FileDesc, ReadToEndAllocatesOnlyForData) {
  RawPipe empty = raw_pipe();
  { FileDesc gone = std::move(empty.write); }
  vesk::alloc::vec::Vec<u8> none;
  auto r = empty.read.read_to_end(none);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 0u);
  // The end of input has to be found without first giving the vector a buffer.
  EXPECT_EQ(none.capacity(), 0u);

  RawPipe exact = raw_pipe();
  std::string hundred(100, 'x');
  // The bytes stay in the pipe after the write end is closed, so the reader gets all 100 and then
  // the end.
  ASSERT_TRUE(exact.write.write(bytes(hundred.data()), 100).is_ok());
  { FileDesc gone = std::move(exact.write); }
  auto sized = vesk::alloc::vec::Vec<u8>::with_capacity(100);
  r = exact.read.read_to_end(sized);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 100u);
  // The vector is full before the end of input has been seen, so finding that end must not make it
  // grow.
  EXPECT_EQ(sized.capacity(), 100u);
}

TEST(FileDesc, Debug) {
  RawPipe p = raw_pipe();
  // The descriptor number differs from run to run, so the expected text is put together from the
  // real one.
  std::string n = std::to_string(p.read.as_raw_fd());
  EXPECT_EQ(formatted<"{:?}">(p.read), "FileDesc(OwnedFd { fd: " + n + " })");
  EXPECT_EQ(formatted<"{:#?}">(p.read), "FileDesc(\n    OwnedFd {\n        fd: " + n + ",\n    },\n)");
}

TEST(FileDesc, ConversionsKeepTheNumber) {
  RawPipe p = raw_pipe();
  int n = p.read.as_raw_fd();
  EXPECT_EQ(p.read.as_fd().as_raw_fd(), n);
  EXPECT_EQ(p.read.as_inner().as_raw_fd(), n);
  // Ownership passes on with each conversion from here, so just one object is responsible for
  // closing the descriptor.
  vesk::std::os::fd::OwnedFd owned = std::move(p.read).into_inner();
  EXPECT_EQ(owned.as_raw_fd(), n);
  FileDesc again(std::move(owned));
  int raw = std::move(again).into_raw_fd();
  EXPECT_EQ(raw, n);
  // Giving up the raw number must not close it; from here the test has to do that itself.
  EXPECT_TRUE(is_open(n));
  ::close(n);
}

TEST(FileDescDeathTest, MinusOnePanics) {
  // The message begins with the file, line and column of this call, so the panic reports the
  // caller's position.
  EXPECT_DEATH((void)FileDesc::from_raw_fd(-1), "file_desc_test\\.cpp:[0-9]+:[0-9]+:\nfd != -1\n");
}

}  // namespace
}  // namespace vesk_test
