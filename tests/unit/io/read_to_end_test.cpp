// default_read_to_end against a scripted source that records each request:
// the 32-byte probes, the first read's limit and when it is lifted, growth,
// and what happens to interruptions and errors.
#include <gtest/gtest.h>

#include <errno.h>

#include <string>
#include <vector>

#include "std/src/io/default_read_to_end.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::u8;
using vesk::usize;
using vesk::alloc::vec::Vec;
using vesk::core::io::borrowed_buf::BorrowedCursor;
using vesk::core::option::None;
using vesk::core::option::Option;
using vesk::std::io::Error;
using vesk::std::io::Result;

// A source over `data`. Each request is recorded as "r<len>" (read) or
// "b<capacity>" (read_buf), with the vector's capacity at that moment for
// read_buf. Call i gives at most limits[i] bytes (no limit past the list);
// calls listed in `interrupted` fail with EINTR; at the end of the data it
// fails with `end_error` if that is not 0.
struct Scripted {
  std::string data;
  const Vec<u8>* watched = nullptr;
  std::vector<usize> limits;
  std::vector<usize> interrupted;
  int end_error = 0;

  usize pos = 0;
  usize calls = 0;
  std::vector<std::string> requests;
  std::vector<usize> capacities;

  bool interrupt_now() {
    usize i = calls++;
    for (usize k : interrupted)
      if (k == i) return true;
    return false;
  }
  usize take(usize want) {
    usize i = calls - 1;
    if (i < limits.size() && limits[i] < want) want = limits[i];
    usize left = data.size() - pos;
    return want < left ? want : left;
  }
  Result<usize> read(u8* dst, usize len) {
    requests.push_back("r" + std::to_string(len));
    if (interrupt_now()) return vesk::Err(Error::from_os_code(EINTR));
    if (pos == data.size() && end_error != 0) return vesk::Err(Error::from_os_code(end_error));
    usize n = take(len);
    data.copy(reinterpret_cast<char*>(dst), n, pos);
    pos += n;
    return vesk::Ok(n);
  }
  Result<vesk::Unit> read_buf(BorrowedCursor cursor) {
    requests.push_back("b" + std::to_string(cursor.capacity()));
    if (watched != nullptr) capacities.push_back(watched->capacity());
    if (interrupt_now()) return vesk::Err(Error::from_os_code(EINTR));
    if (pos == data.size() && end_error != 0) return vesk::Err(Error::from_os_code(end_error));
    usize n = take(cursor.capacity());
    cursor.append(reinterpret_cast<const u8*>(data.data()) + pos, n);
    pos += n;
    return vesk::Ok();
  }
};

std::string contents(const Vec<u8>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.len());
}
std::string pattern(usize n) {
  std::string s(n, '\0');
  for (usize i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}
using Requests = std::vector<std::string>;

TEST(DefaultReadToEnd, EmptySourceCostsOneProbeAndNoAllocation) {
  Scripted src;
  Vec<u8> v;
  auto r = vesk::std::io::default_read_to_end(src, v, None);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 0u);
  EXPECT_EQ(v.capacity(), 0u);
  EXPECT_EQ(src.requests, Requests({"r32"}));
}

TEST(DefaultReadToEnd, ExactlySizedVectorDoesNotGrow) {
  Scripted src{pattern(100)};
  Vec<u8> v = Vec<u8>::with_capacity(100);
  auto r = vesk::std::io::default_read_to_end(src, v, None);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 100u);
  EXPECT_EQ(v.capacity(), 100u);
  EXPECT_EQ(contents(v), src.data);
  EXPECT_EQ(src.requests, Requests({"b100", "r32"}));
}

// The probe comes first without a hint or with a hint of 0, when fewer than
// 32 bytes are spare; any other hint reads straight into the vector.
TEST(DefaultReadToEnd, WhenTheProbeComesFirst) {
  const struct {
    Option<usize> hint;
    usize capacity;
    const char* first;
  } cases[] = {
      {None, 10, "r32"}, {Option<usize>(0), 10, "r32"}, {Option<usize>(5), 10, "b10"},
      {None, 40, "b40"}, {Option<usize>(0), 40, "b40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    Scripted src{pattern(50)};
    Vec<u8> v = Vec<u8>::with_capacity(c.capacity);
    auto r = vesk::std::io::default_read_to_end(src, v, c.hint);
    ASSERT_TRUE(r.is_ok());
    EXPECT_EQ(contents(v), src.data);
    EXPECT_EQ(src.requests[0], c.first);
  }
}

// Without a hint the first real read asks for 8192 bytes at most, the next
// ones for all the spare room; a hint of 10000 keeps every read at 16384
// (10000 + 1024 rounded up to a multiple of 8192).
TEST(DefaultReadToEnd, FirstReadLimitAndWhenItIsLifted) {
  Scripted plain{pattern(60000)};
  Vec<u8> v = Vec<u8>::with_capacity(50000);
  ASSERT_TRUE(vesk::std::io::default_read_to_end(plain, v, None).is_ok());
  EXPECT_EQ(contents(v), plain.data);
  ASSERT_GE(plain.requests.size(), 3u);
  EXPECT_EQ(plain.requests[0], "b8192");
  EXPECT_EQ(plain.requests[1], "b41808");

  Scripted hinted{pattern(100000)};
  Vec<u8> w = Vec<u8>::with_capacity(200000);
  ASSERT_TRUE(vesk::std::io::default_read_to_end(hinted, w, Option<usize>(10000)).is_ok());
  EXPECT_EQ(contents(w), hinted.data);
  usize largest = 0;
  for (const std::string& req : hinted.requests) {
    ASSERT_EQ(req[0], 'b');
    largest = std::max<usize>(largest, std::stoul(req.substr(1)));
  }
  EXPECT_EQ(largest, 16384u);
}

TEST(DefaultReadToEnd, HintLimitForLargeAndOverflowingHints) {
  using vesk::std::io::default_read_to_end_detail::max_read_size_for;
  EXPECT_EQ(max_read_size_for(None), 8192u);
  EXPECT_EQ(max_read_size_for(Option<usize>(0)), 8192u);
  EXPECT_EQ(max_read_size_for(Option<usize>(7168)), 8192u);
  EXPECT_EQ(max_read_size_for(Option<usize>(7169)), 16384u);
  EXPECT_EQ(max_read_size_for(Option<usize>(10000)), 16384u);
  // hint + 1024 overflows; rounding up overflows.
  EXPECT_EQ(max_read_size_for(Option<usize>(~usize{0} - 100)), 8192u);
  EXPECT_EQ(max_read_size_for(Option<usize>(~usize{0} - 5000)), 8192u);
}

// A full vector grows to max(2 * capacity, capacity + 32); the probe's bytes
// grow it by the vector's own rule.
TEST(DefaultReadToEnd, GrowthOfAFullVector) {
  Scripted small{pattern(20)};
  Vec<u8> v;
  small.watched = &v;
  small.limits = {5};
  ASSERT_TRUE(vesk::std::io::default_read_to_end(small, v, None).is_ok());
  EXPECT_EQ(contents(v), small.data);
  EXPECT_EQ(small.requests, Requests({"r32", "b3", "b32", "b20"}));
  EXPECT_EQ(small.capacities, std::vector<usize>({8, 40, 40}));

  Scripted big{pattern(300)};
  Vec<u8> w;
  big.watched = &w;
  ASSERT_TRUE(vesk::std::io::default_read_to_end(big, w, None).is_ok());
  EXPECT_EQ(contents(w), big.data);
  EXPECT_EQ(big.capacities, std::vector<usize>({64, 128, 256, 512, 512}));
}

TEST(DefaultReadToEnd, InterruptedReadsAreRepeated) {
  Scripted src{pattern(40)};
  src.interrupted = {0, 2, 3};
  Vec<u8> v;
  auto r = vesk::std::io::default_read_to_end(src, v, None);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 40u);
  EXPECT_EQ(contents(v), src.data);
  EXPECT_EQ(src.requests, Requests({"r32", "r32", "b32", "b32", "b32", "b24"}));
}

// Another error ends the read; what arrived before it stays in the vector,
// after what the vector held.
TEST(DefaultReadToEnd, OtherErrorsAreReturnedAndTheBytesKept) {
  for (usize capacity : {0u, 100u}) {
    SCOPED_TRACE(capacity);
    Scripted src{pattern(50)};
    src.end_error = ECONNRESET;
    Vec<u8> v = Vec<u8>::with_capacity(capacity);
    v.extend_from_slice(reinterpret_cast<const u8*>("old:"), 4);
    auto r = vesk::std::io::default_read_to_end(src, v, None);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().os_code(), vesk::core::option::Some(ECONNRESET));
    EXPECT_EQ(contents(v), "old:" + src.data);
  }
}

}  // namespace
}  // namespace vesk_test
