// A C++ user's file: every public header, then `using namespace vx;` at file
// scope, then code that names C++'s own library with std:: and the front
// end's names unqualified. That this file compiles is most of the test: a
// name std (or fmt, string, ...) in vx would make those uses ambiguous.
#include <vesk/error.h>
#include <vesk/fmt.h>
#include <vesk/io.h>
#include <vesk/memory.h>
#include <vesk/num.h>
#include <vesk/panic.h>
#include <vesk/process.h>
#include <vesk/result.h>
#include <vesk/rt.h>
#include <vesk/sync.h>
#include <vesk/text.h>
#include <vesk/thread.h>
#include <vesk/time.h>
#include <vesk/types.h>
#include <vesk/vesk.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using namespace vx;

namespace {

std::string as_std(Str s) { return std::string(s.data(), s.len()); }

TEST(UsingNamespaceVx, StdStaysTheCxxLibrary) {
  std::vector<std::string> words = {"alpha", "beta"};
  std::size_t total = 0;
  for (const std::string& w : words) total += w.size();
  std::unique_ptr<int> owned = std::make_unique<int>(3);
  std::atomic<int> counter{0};
  std::thread worker([&] { counter.fetch_add(*owned); });
  worker.join();
  std::string moved = std::move(words[0]);
  EXPECT_EQ(total, 9u);
  EXPECT_EQ(counter.load(), 3);
  EXPECT_EQ(moved, "alpha");
}

TEST(UsingNamespaceVx, ShortNamesOfEveryArea) {
  // fmt and text
  String s = format<"{} {:>4}|">(std::string("n"), 42);
  EXPECT_EQ(as_std(s.as_str()), "n   42|");
  EXPECT_TRUE(contains(s.as_str(), "42"));
  EXPECT_EQ(as_std(to_uppercase("straße").as_str()), "STRASSE");
  // num and result
  Result<int, ParseIntError> parsed = parse<int>("-17");
  ASSERT_TRUE(parsed.is_ok());
  EXPECT_EQ(parsed.value(), -17);
  Option<usize> at = find("haystack", "st");
  ASSERT_TRUE(at.is_some());
  EXPECT_EQ(at.value(), 3u);
  // memory
  Box<int> b = Box<int>::new_(5);
  Rc<int> r = Rc<int>::new_(6);
  Arc<int> a = Arc<int>::new_(7);
  EXPECT_EQ(*b + *r + *a, 18);
  // sync, thread and time
  Mutex<int> m(1);
  *m.lock().value() += 1;
  EXPECT_EQ(*m.lock().value(), 2);
  nonpoison::Mutex<int> plain(3);
  EXPECT_EQ(*plain.lock(), 3);
  ThreadId id = thread::current_id();
  EXPECT_NE(id.value, 0u);
  Duration d = Duration::from_millis(1500);
  EXPECT_EQ(d.as_secs(), 1u);
  EXPECT_FALSE(Instant::now().elapsed() > Duration::from_secs(3600));
  u64 big = u64{1} << 40;
  EXPECT_EQ(as_std(format<"{}">(big).as_str()), "1099511627776");
  // io and error
  io::Result<int> failed = Err(io::Error(io::ErrorKind::NotFound));
  EXPECT_EQ(as_std(format<"{} {:?}">(failed.error(), failed.error()).as_str()),
            "entity not found Kind(NotFound)");
  io::Error custom = io::Error::new_(io::ErrorKind::Other, "odd");
  Option<DynError> source = custom.source();
  EXPECT_TRUE(source.is_none());
}

}  // namespace
