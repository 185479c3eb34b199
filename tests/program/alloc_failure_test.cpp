// Allocation failure in a real process: the default report, the hook, the
// second-failure report, fallible paths and the alternative handler.
#include <gtest/gtest.h>
#include <signal.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// Under AddressSanitizer requests above 256 MiB fail (and return null) by its
// own options; otherwise the program limits its address space to 256 MiB.
const std::vector<std::string> kFailEnv = {
    "ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=256"};

// AddressSanitizer notes every refused request on standard error
// ("==pid==WARNING: AddressSanitizer failed to allocate ..."); those lines are
// dropped so that the library's own output can be compared exactly.
std::string without_sanitizer_lines(const std::string& err) {
  std::string kept;
  std::size_t pos = 0;
  while (pos < err.size()) {
    // The newline stays with its line, so the kept lines join back byte for byte. A last line
    // without a newline runs to the end of the text, which also ends the loop.
    std::size_t end = err.find('\n', pos);
    end = end == std::string::npos ? err.size() : end + 1;
    std::string line = err.substr(pos, end - pos);
    // Both signs are needed to drop a line: it begins with "==" and it names AddressSanitizer. A
    // line with only one of them is kept and still takes part in the comparison.
    if (!(line.rfind("==", 0) == 0 && line.find("AddressSanitizer") != std::string::npos)) kept += line;
    pos = end;
  }
  return kept;
}

// Runs the alloc_failure program with the mode as its only argument. The caller's variables come
// first and the sanitizer options are appended, so a test states only what it changes, such as
// VESK_BACKTRACE.
ProgramResult run_failure(const std::string& mode, std::vector<std::string> env = {},
                          std::vector<std::string> unset = {}) {
  env.insert(env.end(), kFailEnv.begin(), kFailEnv.end());
  ProgramResult r = run_program(
      {.path = program_path("alloc_failure"), .args = {mode}, .extra_env = env, .unset_env = unset});
  // Only a sanitized build filters the text; in other builds the tests compare standard error as
  // it was written.
  if (VESK_SANITIZED) r.err = without_sanitizer_lines(r.err);
  return r;
}

// 1073741824 bytes is 1 GiB, four times the 256 MiB limit, so the request is refused with the
// sanitizer and without it.
const char kFirst[] = "memory allocation of 1073741824 bytes failed\n";
const char kNote[] = "note: run with `VESK_BACKTRACE=1` environment variable to display a backtrace\n";
const char kSkip[] =
    "memory allocation of 1073741824 bytes failed\nskipping backtrace printing to avoid potential "
    "recursion\n";

TEST(AllocFailure, DefaultReportWithoutBacktraceEndsWithTheNote) {
  const struct {
    const char* mode;
    std::vector<std::string> env;
    std::vector<std::string> unset;
  } cases[] = {
      {"vec", {}, {"VESK_BACKTRACE"}}, {"box", {}, {"VESK_BACKTRACE"}}, {"vec", {"VESK_BACKTRACE=0"}, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ProgramResult r = run_failure(c.mode, c.env, c.unset);
    EXPECT_EQ(r.signal, SIGABRT) << r.describe();
    EXPECT_EQ(r.err, std::string(kFirst) + kNote);
    EXPECT_EQ(r.out, "");
  }
}

TEST(AllocFailure, BacktraceStylesOtherThanOffPrintNoNote) {
  for (const char* style : {"VESK_BACKTRACE=1", "VESK_BACKTRACE=full"}) {
    SCOPED_TRACE(style);
    ProgramResult r = run_failure("vec", {style});
    EXPECT_EQ(r.signal, SIGABRT) << r.describe();
    // Only the start is compared, because what follows the first line is left open here; the two
    // searches below rule out the note and the skipped-backtrace text.
    EXPECT_EQ(r.err.rfind(kFirst, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("note: run with"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("skipping backtrace"), std::string::npos) << r.err;
  }
}

TEST(AllocFailure, HookReplacesTheReportAndTheProcessStillAborts) {
  ProgramResult r = run_failure("hook", {}, {"VESK_BACKTRACE"});
  EXPECT_EQ(r.signal, SIGABRT) << r.describe();
  // Equality with the hook's line alone shows that neither the default first line nor the note is
  // printed beside it.
  EXPECT_EQ(r.err, "hook: 1073741824 bytes, alignment 1\n");
}

TEST(AllocFailure, SecondReportSkipsTheBacktrace) {
  ProgramResult r = run_failure("hook-twice", {}, {"VESK_BACKTRACE"});
  EXPECT_EQ(r.signal, SIGABRT) << r.describe();
  // The first line appears twice, since kSkip begins with it too: a full first report, then a
  // second one without the note. The last line shows that reporting returned to the hook before
  // the abort.
  EXPECT_EQ(r.err, std::string(kFirst) + kNote + kSkip + "hook returned\n");
}

TEST(AllocFailure, FallibleReservationReturnsTheErrorAndKeepsTheBuffer) {
  ProgramResult r = run_failure("fallible");
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out,
            "memory allocation failed because the memory allocator returned an error\n"
            "refused 1073741827 bytes, alignment 1\n"
            "old block intact\n");
  EXPECT_EQ(r.err, "");
}

TEST(AllocFailure, AlternativeHandlerIsANonUnwindingPanic) {
  ProgramResult r = run_failure("rdl");
  // A signal and a non-zero exit status both pass; only a normal exit with 0 is refused.
  EXPECT_FALSE(r.exited && r.exit_code == 0) << r.describe();
  EXPECT_NE(r.err.find("panicked at "), std::string::npos) << r.err;
  // The leading colon and newline tie the message to the end of the panic's location line.
  EXPECT_NE(r.err.find(":\nmemory allocation of 4096 bytes failed\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace vesk_test
