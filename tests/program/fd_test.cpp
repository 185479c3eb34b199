// Descriptors seen from outside the process: the calls the library hands to
// the C library (under the fault-injection library), descriptors closed
// exactly once, close-on-exec checked in an executed child, interruptions,
// BrokenPipe under start-up's SIGPIPE policy, and a vector that cannot grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/fault/faults.h"
#include "support/program.h"
#include "support/temp.h"

namespace vesk_test {
namespace {

// The numbers after `word` on the line that starts with it.
std::vector<int> numbers_after(const std::string& out, const std::string& word) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(word + " ", 0) != 0) continue;
    std::istringstream in(line.substr(word.size()));
    std::vector<int> values;
    for (int v; in >> v;) values.push_back(v);
    return values;
  }
  return {};
}

// Counts above the caps are cut to 2147483647 bytes, lists to 1024 slices.
TEST(FdCaps, CountsAndSliceListsHandedToTheCLibrary) {
  TempDir dir;
  FaultRun run = run_with_faults({.path = program_path("fd_ops"), .args = {"caps", dir.file("file")}}, "");
  ASSERT_TRUE(run.program.exited) << run.program.describe();
  ASSERT_EQ(run.program.exit_code, 0) << run.program.describe();
  EXPECT_EQ(run.program.out,
            "read ok 4\n"
            "read_buf ok filled 4\n"
            "write ok 3\n"
            "writev ok 1024\n"
            "readv ok 1024\n"
            "pwrite ok 3\n"
            "pwritev ok 1024\n"
            "pread ok 4\n"
            "pread_buf ok filled 4\n"
            "preadv ok 1024\n");
  const struct {
    const char* call;
    const char* field;
    std::vector<long long> values;
  } cases[] = {
      {"read", "count", {2147483647, 2147483647}},
      {"write", "count", {2147483647}},
      {"writev", "iovcnt", {1024}},
      {"readv", "iovcnt", {1024}},
      {"pwrite64", "count", {2147483647}},
      {"pwrite64", "offset", {1ll << 33}},
      {"pwritev64", "iovcnt", {1024}},
      {"pread64", "count", {2147483647, 2147483647}},
      {"pread64", "offset", {0, 4}},
      {"preadv64", "iovcnt", {1024}},
  };
  for (const auto& c : cases) {
    std::vector<long long> got;
    for (const FaultCall& call : run.of(c.call)) got.push_back(call.num(c.field));
    EXPECT_EQ(got, c.values) << c.call << " " << c.field << "\n" << run.log;
  }
}

// A flag already set costs only F_GETFD; otherwise F_SETFD follows with the
// flag added. Duplicates ask for F_DUPFD_CLOEXEC from 3; the non-blocking
// switch is FIONBIO with 1.
TEST(FdCalls, CloseOnExecDuplicationAndNonBlocking) {
  FaultRun run = run_with_faults({.path = program_path("fd_ops"), .args = {"cloexec"}}, "");
  ASSERT_TRUE(run.program.exited) << run.program.describe();
  ASSERT_EQ(run.program.exit_code, 0) << run.program.describe();
  std::vector<int> fds = numbers_after(run.program.out, "fds");
  ASSERT_EQ(fds.size(), 2u) << run.program.out;
  std::vector<std::string> flagged, plain;
  for (const FaultCall& c : run.of("fcntl", fds[0]))
    flagged.push_back(std::to_string(c.num("cmd")) +
                      (c.num("cmd") == 1 ? "" : "/" + std::to_string(c.num("arg"))));
  for (const FaultCall& c : run.of("fcntl", fds[1]))
    plain.push_back(std::to_string(c.num("cmd")) +
                    (c.num("cmd") == 1 ? "" : "/" + std::to_string(c.num("arg"))));
  // F_GETFD = 1, F_SETFD = 2 with FD_CLOEXEC = 1, F_DUPFD_CLOEXEC = 1030 from 3.
  EXPECT_EQ(flagged, std::vector<std::string>({"1", "1030/3"})) << run.log;
  EXPECT_EQ(plain, std::vector<std::string>({"1", "2/1"})) << run.log;
  std::vector<FaultCall> ioctls = run.of("ioctl", fds[0]);
  ASSERT_EQ(ioctls.size(), 1u) << run.log;
  EXPECT_EQ(ioctls[0].num("request"), 0x5421);
  EXPECT_EQ(ioctls[0].num("value"), 1);
  EXPECT_NE(run.program.out.find(
                "set_cloexec flagged ok\nset_cloexec plain ok\ntry_clone ok\nset_nonblocking ok\n"),
            std::string::npos)
      << run.program.out;
}

// Moves, clones, conversions and a number taken out: each descriptor is
// closed once, and pipe2 is asked for close-on-exec ends.
TEST(FdCalls, EveryDescriptorIsClosedExactlyOnce) {
  FaultRun run = run_with_faults({.path = program_path("fd_ops"), .args = {"closes"}}, "");
  ASSERT_TRUE(run.program.exited) << run.program.describe();
  ASSERT_EQ(run.program.exit_code, 0) << run.program.describe();
  std::vector<int> made = numbers_after(run.program.out, "made");
  ASSERT_EQ(made.size(), 3u) << run.program.out;
  for (int fd : made) EXPECT_EQ(run.of("close", fd).size(), 1u) << "fd " << fd << "\n" << run.log;
  std::vector<FaultCall> pipes = run.of("pipe2");
  ASSERT_EQ(pipes.size(), 1u) << run.log;
  EXPECT_EQ(pipes[0].num("flags"), 02000000);  // O_CLOEXEC
}

// A plain read reports EINTR; read_to_end repeats its probe and its reads.
TEST(FdCalls, InterruptedReads) {
  FaultRun run = run_with_faults({.path = program_path("fd_ops"), .args = {"interrupted"}}, "");
  ASSERT_TRUE(run.program.exited) << run.program.describe();
  ASSERT_EQ(run.program.exit_code, 0) << run.program.describe();
  std::istringstream out(run.program.out);
  std::string first, second;
  std::getline(out, first);
  std::getline(out, second);
  EXPECT_EQ(first.rfind("read err Os { code: 4, kind: Interrupted, message: ", 0), 0u) << first;
  EXPECT_EQ(second, "read_to_end ok 10 \"0123456789\"");
  std::vector<std::string> reads;
  for (const FaultCall& c : run.of("read"))
    reads.push_back(std::to_string(c.num("count")) + (c.injected() ? "!" : ""));
  // The plain read; then the probe twice interrupted, the probe, a read
  // into the grown vector interrupted, and the read that finds the end.
  EXPECT_EQ(reads, std::vector<std::string>({"4!", "32!", "32!", "32", "32!", "32"})) << run.log;
}

// The front end's write_fd repeats an interrupted write, finishes a short
// one, and reports a write that took nothing as WriteZero.
TEST(FdCalls, FrontEndWriteFdFinishesEveryWrite) {
  FaultRun run = run_with_faults({.path = program_path("fd_ops"), .args = {"write-fd"}}, "");
  ASSERT_TRUE(run.program.exited) << run.program.describe();
  ASSERT_EQ(run.program.exit_code, 0) << run.program.describe();
  EXPECT_EQ(run.program.out,
            "all ok\n"
            "none taken err Error { kind: WriteZero, message: \"failed to write whole buffer\" }\n"
            "read \"abcdef\"\n");
  std::vector<long long> counts;
  for (const FaultCall& c : run.of("write")) counts.push_back(c.num("count"));
  EXPECT_EQ(counts, std::vector<long long>({6, 6, 4, 3})) << run.log;
}

TEST(FdCalls, WriteWithoutReaderIsBrokenPipeUnderTheDefaultPolicy) {
  ProgramResult r = run_program({.path = program_path("fd_ops"), .args = {"broken-pipe"}});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out.rfind("write err Os { code: 32, kind: BrokenPipe, message: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nkind BrokenPipe broken pipe\n"), std::string::npos) << r.out;
}

// Every descriptor the library made is close-on-exec, and an executed child
// sees none of them; the program's own inheritable descriptor shows that the
// child's listing works.
TEST(FdInheritance, LibraryDescriptorsDoNotReachAnExecutedChild) {
  ProgramResult r = run_program({.path = program_path("fd_ops"), .args = {"inherit"}});
  ASSERT_TRUE(r.exited) << r.describe();
  ASSERT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out.find("inheritable"), std::string::npos) << r.out;
  std::vector<int> made = numbers_after(r.out, "made");
  std::vector<int> control = numbers_after(r.out, "control");
  std::vector<int> open = numbers_after(r.out, "open");
  ASSERT_EQ(made.size(), 6u) << r.out;
  ASSERT_EQ(control.size(), 1u) << r.out;
  for (int fd : made) {
    EXPECT_GE(fd, 3);
    EXPECT_EQ(std::count(open.begin(), open.end(), fd), 0) << "fd " << fd << " inherited\n" << r.out;
  }
  EXPECT_EQ(std::count(open.begin(), open.end(), control[0]), 1) << r.out;
  for (int fd : {0, 1, 2}) EXPECT_EQ(std::count(open.begin(), open.end(), fd), 1) << r.out;
}

TEST(FdReadToEnd, AVectorThatCannotGrowIsOutOfMemoryWithTheBytesKept) {
  ProgramResult r = run_program({.path = program_path("read_to_end_oom")});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out, "Kind(OutOfMemory); kept 32 bytes: abcdefghijklmnopqrstuvwxyzabcdef\n");
}

}  // namespace
}  // namespace vesk_test
