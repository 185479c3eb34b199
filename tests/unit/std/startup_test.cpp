#include <errno.h>
#include <gnu/libc-version.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "std/src/rt/rt.h"
#include "std/src/sys/args/unix/imp.h"
#include "std/src/sys/pal/unix/conf.h"
#include "std/src/sys/pal/unix/init.h"
#include "std/src/thread/current/id.h"
#include "std/src/thread/main_thread.h"
#include "vesk/rt.h"

namespace vesk_test {
namespace {

namespace unix_ = vesk::std::sys::pal::unix;
using vesk::std::sys::pal::unix::conf::GlibcVersion;

// Runs `body` in a forked child and gives its exit status, or 1000 + the
// signal that ended it. Start-up state is process-wide, so each case gets a
// fresh copy of this process.
template <class F>
int in_child(F body) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

int sigpipe_disposition() {
  struct sigaction old;
  memset(&old, 0, sizeof old);
  sigaction(SIGPIPE, nullptr, &old);
  return old.sa_handler == SIG_IGN ? 1 : old.sa_handler == SIG_DFL ? 2 : 3;
}

TEST(ResetSigpipe, PolicyByteSetsDispositionAndExplicitFlag) {
  // The child reports the flag (bit 0) and the disposition (1 ignore, 2 default,
  // in bits 1 and 2).
  const struct {
    std::vector<vesk::u8> policies;  // applied in order
    bool start_ignored;
    int disposition;
    bool explicit_policy;
  } cases[] = {
      {{0}, false, 1, false},
      {{0}, true, 1, false},
      {{1}, false, 2, true},
      {{1}, true, 1, true},
      {{2}, false, 1, true},
      {{3}, true, 2, true},
      {{3}, false, 2, true},
      // Once explicit, the flag stays so; the default policy never clears it.
      {{2, 0}, false, 1, true},
      {{0, 3}, true, 2, true},
  };
  for (const auto& c : cases) {
    int status = in_child([&] {
      signal(SIGPIPE, c.start_ignored ? SIG_IGN : SIG_DFL);
      if (unix_::sigpipe_policy_explicit()) return 100;
      for (vesk::u8 p : c.policies) unix_::reset_sigpipe(p);
      return (unix_::sigpipe_policy_explicit() ? 1 : 0) | sigpipe_disposition() << 1;
    });
    std::string label =
        ::testing::PrintToString(c.policies) + (c.start_ignored ? " from ignored" : " from default");
    EXPECT_EQ(status, (c.explicit_policy ? 1 : 0) | c.disposition << 1) << label;
  }
}

TEST(GlibcVersion, ParsesMajorAndMinor) {
  const struct {
    std::string text;
    bool some;
    GlibcVersion version;
  } cases[] = {
      {"2.34", true, {2, 34}},
      {"2.35.1", true, {2, 35}},
      {"2.3.4.5", true, {2, 3}},
      {"10.0", true, {10, 0}},
      {"002.010", true, {2, 10}},
      {"+2.3", true, {2, 3}},  // the integer parser takes a leading '+'
      {"2.+3", true, {2, 3}},
      {"4294967295.1", true, {4294967295u, 1}},
      {"2.34.x", true, {2, 34}},  // later pieces are ignored
      {"2", false, {}},
      {"2.x", false, {}},
      {"x.2", false, {}},
      {"", false, {}},
      {".", false, {}},
      {"2.", false, {}},
      {".34", false, {}},
      {"+.3", false, {}},
      {"-2.3", false, {}},
      {"2.-3", false, {}},
      {" 2.34", false, {}},
      {"2.34 ", false, {}},
      {"4294967296.1", false, {}},  // beyond 32 bits
      {"2.99999999999", false, {}},
      {"2\xff.34", false, {}},  // not UTF-8
      {"2.34\xc3", false, {}},
      {"2.34.\xff", false, {}},  // the whole text must be UTF-8, ignored pieces too
  };
  for (const auto& c : cases) {
    auto got =
        unix_::conf::parse_glibc_version(reinterpret_cast<const vesk::u8*>(c.text.data()), c.text.size());
    ASSERT_EQ(got.is_some(), c.some) << ::testing::PrintToString(c.text);
    if (c.some) {
      EXPECT_EQ(got.value().major, c.version.major) << ::testing::PrintToString(c.text);
      EXPECT_EQ(got.value().minor, c.version.minor) << ::testing::PrintToString(c.text);
    }
  }
}

TEST(GlibcVersion, MatchesTheRunningCLibrary) {
  std::string text = gnu_get_libc_version();
  size_t dot = text.find('.');
  ASSERT_NE(dot, std::string::npos) << text;
  auto got = unix_::conf::glibc_version();
  ASSERT_TRUE(got.is_some()) << text;
  EXPECT_EQ(got.value().major, std::stoul(text.substr(0, dot))) << text;
  EXPECT_EQ(got.value().minor, std::stoul(text.substr(dot + 1))) << text;
  EXPECT_GE(got.value().major, 2u);
}

std::string proc_cmdline() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SavedArguments, LoadTimeInitialiserStoredTheRealVector) {
  // Nothing in this binary enters the runtime, so what is saved comes from the
  // initialiser that the C library's start code ran. GoogleTest removes its own
  // flags from the pointer array in place, so the saved vector is checked by
  // its count, its first pointer (the one the C library also keeps) and the
  // strings, which the kernel lays out one after the other.
  auto saved = vesk::std::sys::args::unix::imp::saved();
  std::string cmdline = proc_cmdline();
  ASSERT_FALSE(cmdline.empty());
  ASSERT_NE(saved.argv, nullptr);
  EXPECT_EQ(saved.argc, static_cast<vesk::isize>(std::count(cmdline.begin(), cmdline.end(), '\0')));
  const char* first = reinterpret_cast<const char*>(saved.argv[0]);
  ASSERT_EQ(first, program_invocation_name);
  EXPECT_EQ(std::string(first, cmdline.size()), cmdline);
}

TEST(ThreadIds, UniqueNonZeroAndIncreasingAcrossConcurrentThreads) {
  using vesk::std::thread::current::thread_id_of_current;
  constexpr int kThreads = 64;
  vesk::u64 before = thread_id_of_current().value;
  ASSERT_NE(before, 0u);
  EXPECT_EQ(thread_id_of_current().value, before);
  EXPECT_EQ(vesk::std::thread::current::id::ID, before);

  std::vector<vesk::u64> first(kThreads), second(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      first[i] = thread_id_of_current().value;
      second[i] = thread_id_of_current().value;
    });
  }
  for (auto& t : threads) t.join();

  std::set<vesk::u64> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads));
  EXPECT_EQ(distinct.count(before), 0u);
  EXPECT_EQ(first, second);  // cached per thread
  for (vesk::u64 id : first) EXPECT_GT(id, before);
  vesk::u64 highest = *distinct.rbegin();
  vesk::u64 after = 0;
  std::thread([&] { after = thread_id_of_current().value; }).join();
  EXPECT_GT(after, highest);
  EXPECT_EQ(thread_id_of_current().value, before);
}

// Enters the runtime as a compiled program would and returns what
// lang_start_internal returned.
template <class F>
vesk::isize lang_start(const F& main, std::vector<std::string>& words, vesk::u8 sigpipe = 0) {
  static std::vector<char*> argv;
  argv.clear();
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  vesk::std::rt::DynMain dyn{const_cast<F*>(&main), &vesk::rt::main_vtable<F>};
  return vesk::std::rt::lang_start_internal(dyn, static_cast<vesk::isize>(words.size()),
                                            reinterpret_cast<const vesk::u8* const*>(argv.data()), sigpipe);
}

TEST(LangStart, ReturnsMainsCodeWidenedWithSign) {
  const struct { vesk::i32 code; } cases[] = {{0}, {3}, {-1}, {101}, {-2147483647 - 1}, {2147483647}};
  for (const auto& c : cases) {
    int status = in_child([&] {
      std::vector<std::string> words{"prog"};
      vesk::isize got = lang_start([&] { return c.code; }, words);
      return got == static_cast<vesk::isize>(c.code) ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << c.code;
  }
}

TEST(LangStart, PublishesMainThreadIdAndStoresArgumentsBeforeMain) {
  int status = in_child([] {
    using vesk::std::thread::current::thread_id_of_current;
    namespace imp = vesk::std::sys::args::unix::imp;
    // Tests that ran before in this process may have published an id.
    vesk::std::thread::main_thread::set(vesk::std::thread::ThreadId{0});
    std::vector<std::string> words{"first", "", "third word"};
    int failed = 0;
    vesk::isize code = lang_start(
        [&] {
          vesk::u64 main_id = vesk::std::thread::main_thread::get();
          if (main_id == 0 || main_id != thread_id_of_current().value) return 11;
          vesk::u64 other_main = 0, other_own = 0;
          std::thread([&] {
            other_main = vesk::std::thread::main_thread::get();
            other_own = thread_id_of_current().value;
          }).join();
          if (other_main != main_id || other_own == main_id) return 12;
          auto saved = imp::saved();
          if (saved.argc != 3 || saved.argv == nullptr || saved.argv[3] != nullptr) return 13;
          for (size_t i = 0; i < words.size(); ++i)
            if (words[i] != reinterpret_cast<const char*>(saved.argv[i])) ++failed;
          return failed == 0 ? 0 : 14;
        },
        words);
    return static_cast<int>(code);
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace vesk_test
