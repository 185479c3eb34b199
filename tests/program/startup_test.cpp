/*
 * Starts small helper programs and checks the state they find at start-up: the standard
 * descriptors, the SIGPIPE disposition and a load-time initialiser. For the descriptor tests,
 * run() launches a program with chosen descriptors closed, parse_report turns the file it wrote
 * into an FdReport, and expect_fds compares that with one character per descriptor. run() also
 * stores the process result in last_, so checks on last_ must follow the run they concern. The
 * SIGPIPE and initialiser tests need no report file and check exit status and output directly.
 */
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program.h"
#include "support/temp.h"

namespace vesk_test {
namespace {

// One descriptor as prog_standard_fds reports it.
struct FdState {
  bool open = false;
  unsigned long long dev = 0, ino = 0;
  int fifo = 0, chr = 0, rdwr = 0, cloexec = 0;
  int append = -1;  // -1 when the program set no O_APPEND
};

// A value of -1 means the report had no such line, so it cannot pass for a real descriptor or
// count.
struct FdReport {
  bool written = false;
  int report_fd = -1;
  int poll_calls = -1;
  std::map<int, FdState> fds;
};

// The first word of a line selects how the rest is read; the labels between values go into key and
// are dropped. Empty text leaves written false, which is how a program that ended before reporting
// shows up.
FdReport parse_report(const std::string& text) {
  FdReport report;
  report.written = !text.empty();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word, key;
    in >> word;
    if (word == "report") {
      in >> key >> report.report_fd;
    } else if (word == "poll") {
      in >> key >> report.poll_calls;
    } else if (word == "fd") {
      int fd;
      in >> fd >> key;
      // Indexing creates the entry before the closed check, so a closed descriptor is present with
      // open false and the at() in expect_fds finds it.
      FdState& s = report.fds[fd];
      if (key == "closed") continue;
      s.open = true;
      in >> s.dev >> key >> s.ino >> key >> s.fifo >> key >> s.chr >> key >> s.rdwr >> key >> s.cloexec;
    } else if (word == "append") {
      int fd;
      in >> fd;
      in >> report.fds[fd].append;
    }
  }
  return report;
}

class StandardFds : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(stat("/dev/null", &dev_null_), 0); }

  // Runs the program with `closed` shut before exec; `append_on` >= 0 asks it to
  // set O_APPEND on that descriptor after reporting.
  FdReport run(const std::vector<int>& closed, int append_on, std::vector<std::string> env = {}) {
    std::vector<std::string> args{report_path_};
    if (append_on >= 0) args.push_back(std::to_string(append_on));
    last_ = run_program(
        {.path = program_path("standard_fds"), .args = args, .extra_env = env, .closed_fds = closed});
    return parse_report(read_file(report_path_));
  }

  // Device and inode numbers together identify a file, so another character device does not pass.
  bool is_dev_null(const FdState& s) const {
    return s.open && s.chr == 1 && s.dev == static_cast<unsigned long long>(dev_null_.st_dev) &&
           s.ino == static_cast<unsigned long long>(dev_null_.st_ino);
  }

  // 'n': a read-write /dev/null that survives exec; 'p': still the harness's pipe.
  void expect_fds(const FdReport& report, const char* kinds, const char* appended, const std::string& label) {
    // A failed ASSERT returns from this helper only; the caller still runs its own checks.
    ASSERT_TRUE(report.written) << label << "\n" << last_.describe();
    // open takes the lowest free number, so a report descriptor of 0, 1 or 2 would mean a standard
    // descriptor was still closed when the report was opened.
    EXPECT_GT(report.report_fd, 2) << label;
    for (int fd = 0; fd <= 2; ++fd) {
      SCOPED_TRACE(label + ", descriptor " + std::to_string(fd));
      const FdState& s = report.fds.at(fd);
      ASSERT_TRUE(s.open);
      if (kinds[fd] == 'n') {
        EXPECT_TRUE(is_dev_null(s));
        EXPECT_EQ(s.rdwr, 1);
        EXPECT_EQ(s.cloexec, 0);
      } else {
        EXPECT_EQ(s.fifo, 1);
      }
      // With no append_on the program sets no flag and append stays -1, so those cases pass null
      // here.
      if (appended != nullptr) {
        EXPECT_EQ(s.append, appended[fd] - '0');
      }
    }
  }

  // Must stay declared before report_path_, whose initialiser calls dir_.file(); members are
  // initialised in declaration order.
  TempDir dir_;
  std::string report_path_ = dir_.file("report");
  struct stat dev_null_ {};
  ProgramResult last_;
};

TEST_F(StandardFds, ClosedDescriptorsAreReopenedOnDevNull) {
  // One open of /dev/null fills the lowest closed descriptor and dups of it the
  // others, so O_APPEND set on one shows on every reopened descriptor.
  const struct {
    std::vector<int> closed;
    int append_on;
    const char* kinds;
    // kinds and appended are indexed by descriptor. With 0 and 2 closed and O_APPEND set on 0,
    // "npn" and "101" say that 2 shares the flag through the dup while 1 is still the harness's
    // pipe.
    const char* appended;
  } cases[] = {
      {{}, -1, "ppp", nullptr}, {{0, 1, 2}, 0, "nnn", "111"}, {{0, 1, 2}, 2, "nnn", "111"},
      {{1}, 1, "pnp", "010"},   {{0, 2}, 0, "npn", "101"},    {{2}, 2, "ppn", "001"},
  };
  for (const auto& c : cases) {
    std::string label = "closed " + ::testing::PrintToString(c.closed);
    FdReport report = run(c.closed, c.append_on);
    expect_fds(report, c.kinds, c.appended, label);
    // One poll call covers all three descriptors, whether or not one is closed.
    EXPECT_EQ(report.poll_calls, 1) << label;
    EXPECT_TRUE(last_.exited && last_.exit_code == 0) << label << "\n" << last_.describe();
  }
}

TEST_F(StandardFds, FailingPollFallsBackToProbingEachDescriptor) {
  // ENOMEM, EINVAL and EAGAIN give up on poll: each descriptor is probed with
  // fcntl and only closed ones are reopened. EINTR asks poll again.
  const struct {
    int error;
    int failures;
    std::vector<int> closed;
    int append_on;
    const char* kinds;
    const char* appended;
    // Counts failed calls too: EINTR three times gives 3 + 1 = 4, while one ENOMEM gives 1 because
    // poll is not asked again.
    int poll_calls;
  } cases[] = {
      {ENOMEM, 1, {1}, 1, "pnp", "010", 1},    {ENOMEM, 1, {0, 1, 2}, 1, "nnn", "111", 1},
      {ENOMEM, 1, {0, 2}, 2, "npn", "101", 1}, {ENOMEM, 1, {}, -1, "ppp", nullptr, 1},
      {EINVAL, 1, {1}, 1, "pnp", "010", 1},    {EAGAIN, 1, {0, 1, 2}, 0, "nnn", "111", 1},
      {EINTR, 3, {1}, 1, "pnp", "010", 4},     {EINTR, 1, {0, 1, 2}, 0, "nnn", "111", 2},
  };
  for (const auto& c : cases) {
    std::string label = std::string(strerror(c.error)) + " x" + std::to_string(c.failures) + ", closed " +
                        ::testing::PrintToString(c.closed);
    FdReport report = run(c.closed, c.append_on,
                          {"VESK_TEST_POLL_ERRNO=" + std::to_string(c.error),
                           "VESK_TEST_POLL_FAILURES=" + std::to_string(c.failures)});
    expect_fds(report, c.kinds, c.appended, label);
    EXPECT_EQ(report.poll_calls, c.poll_calls) << label;
    EXPECT_TRUE(last_.exited && last_.exit_code == 0) << label << "\n" << last_.describe();
  }
}

TEST_F(StandardFds, OtherPollErrorsAbortWithoutAMessage) {
  for (int error : {EFAULT, EBADF, EPERM}) {
    FdReport report = run({1}, -1, {"VESK_TEST_POLL_ERRNO=" + std::to_string(error)});
    // The abort comes before the program writes its report, so the file text is empty.
    EXPECT_FALSE(report.written) << strerror(error);
    EXPECT_EQ(last_.signal, SIGABRT) << strerror(error) << "\n" << last_.describe();
    EXPECT_EQ(last_.out, "");
    EXPECT_EQ(last_.err, "");
  }
}

// Policies 0 and 2 end in "ignore" and 3 in "default" whatever the start; 1 keeps what it found.
// An ignored signal survives exec, so the harness can set that up, but a handler does not, so the
// program is asked by argument to install its own.
TEST(SigPipe, PolicyByteSetsTheDispositionMainSees) {
  enum Start { Default, Ignored, Handler };
  const struct {
    int policy;
    Start start;
    const char* seen;
  } cases[] = {
      {0, Default, "ignore"}, {0, Ignored, "ignore"},  {0, Handler, "ignore"},  {1, Default, "default"},
      {1, Ignored, "ignore"}, {1, Handler, "handler"}, {2, Default, "ignore"},  {2, Ignored, "ignore"},
      {2, Handler, "ignore"}, {3, Default, "default"}, {3, Ignored, "default"}, {3, Handler, "default"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{std::to_string(c.policy)};
    if (c.start == Handler) args.push_back("handler");
    ProgramResult r =
        run_program({.path = program_path("sigpipe"), .args = args, .sigpipe_ignored = c.start == Ignored});
    std::string label = "policy " + std::to_string(c.policy) + ", start " + std::to_string(c.start);
    // Ends the whole test, so later policies are not tried after a run that died by a signal.
    ASSERT_TRUE(r.exited) << label << "\n" << r.describe();
    EXPECT_EQ(r.exit_code, 0) << label;
    EXPECT_EQ(r.out, std::string("main ran: ") + c.seen + "\n") << label;
    EXPECT_EQ(r.err, "") << label;
  }
}

// 4 is the first value past the known policies and 255 the largest a byte holds. Either a signal
// or a non-zero exit is accepted, but the panic text must appear, and empty standard output shows
// that main never printed its line.
TEST(SigPipe, UnknownPolicyBytePanicsBeforeMain) {
  for (const char* policy : {"4", "255"}) {
    ProgramResult r = run_program({.path = program_path("sigpipe"), .args = {policy}});
    EXPECT_TRUE(r.signal != 0 || (r.exited && r.exit_code != 0)) << policy << "\n" << r.describe();
    EXPECT_NE(r.err.find("panicked at library/std/src/sys/pal/unix/mod.vk:175:22:\n"
                         "internal error: entered unreachable code\n"),
              std::string::npos)
        << policy << "\n"
        << r.describe();
    EXPECT_EQ(r.out, "") << policy;
  }
}

TEST(LoadTimeInitialiser, SitsInTheSharedObjectsInitArray) {
  ProgramResult r = run_program({.path = program_path("init_array")});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out, "inside init_array 1\npoints to init_wrapper 1\n");
}

}  // namespace
}  // namespace vesk_test
