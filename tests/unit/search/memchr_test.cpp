// Byte search against a byte-by-byte scan: every start alignment within 16
// bytes, every length up to 64 (and longer ones for the unrolled loops), the
// byte at every position, absent, and repeated. Slices end at the end of their
// heap block, so the sanitizers catch any read past them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "core/src/slice/memchr.h"
#include "search_support.h"

namespace vesk_test {
namespace {

namespace mc = vesk::core::slice::memchr;

using Scan = vesk::Option<size_t> (*)(uint8_t, const uint8_t*, size_t);

std::optional<size_t> opt(vesk::Option<size_t> o) {
  if (o.is_none()) return std::nullopt;
  return o.value();
}

std::optional<size_t> first_of(uint8_t x, const std::string& s) {
  size_t i = s.find(static_cast<char>(x));
  if (i == std::string::npos) return std::nullopt;
  return i;
}

std::optional<size_t> last_of(uint8_t x, const std::string& s) {
  size_t i = s.rfind(static_cast<char>(x));
  if (i == std::string::npos) return std::nullopt;
  return i;
}

// Bytes other than x that trip careless word tricks: x with one bit flipped,
// x + 1, x - 1, and the extremes.
std::string filler(uint8_t x, size_t len, std::mt19937& rng) {
  const uint8_t near[] = {static_cast<uint8_t>(x ^ 0x01),
                          static_cast<uint8_t>(x ^ 0x80),
                          static_cast<uint8_t>(x + 1),
                          static_cast<uint8_t>(x - 1),
                          0x00,
                          0xFF,
                          0x80,
                          0x7F};
  std::string s;
  while (s.size() < len) {
    uint8_t b = near[rng() % sizeof near];
    if (b != x) s += static_cast<char>(b);
  }
  return s;
}

struct Scanner {
  const char* name;
  Scan forward;
  Scan backward;
};

const Scanner kScanners[] = {
    {"public", mc::memchr_aligned, mc::memrchr},
    {"words", mc::detail::memchr_words, mc::detail::memrchr_words},
    {"inline memchr", mc::memchr, mc::memrchr},
};

// Checks one text at every start offset 0..15 against the reference.
void check_all_offsets(uint8_t x, const std::string& text, std::set<uintptr_t>* alignments = nullptr) {
  for (size_t offset = 0; offset < 16; ++offset) {
    ExactBuffer buf(text, offset);
    if (alignments) alignments->insert(reinterpret_cast<uintptr_t>(buf.data()) % 16);
    for (const Scanner& s : kScanners) {
      ASSERT_EQ(opt(s.forward(x, buf.data(), buf.size())), first_of(x, text))
          << s.name << " forward, length " << text.size() << ", offset " << offset;
      ASSERT_EQ(opt(s.backward(x, buf.data(), buf.size())), last_of(x, text))
          << s.name << " backward, length " << text.size() << ", offset " << offset;
    }
  }
}

class ByteSearch : public ::testing::TestWithParam<uint8_t> {};

TEST_P(ByteSearch, EveryLengthAlignmentAndPosition) {
  const uint8_t x = GetParam();
  std::mt19937 rng(x);
  std::set<uintptr_t> alignments;
  for (size_t len = 0; len <= 64; ++len) {
    std::string base = filler(x, len, rng);
    check_all_offsets(x, base, &alignments);
    for (size_t i = 0; i < len; ++i) {
      std::string one = base;
      one[i] = static_cast<char>(x);
      check_all_offsets(x, one);
      // Repeated: the first and the last differ.
      for (size_t j = i + 1; j < len; j += 5) {
        std::string two = one;
        two[j] = static_cast<char>(x);
        check_all_offsets(x, two);
      }
    }
  }
  EXPECT_EQ(alignments.size(), 16u) << "every start alignment within 16 bytes was tried";
}

TEST_P(ByteSearch, LongSlicesAtEveryPosition) {
  const uint8_t x = GetParam();
  std::mt19937 rng(x + 1000);
  for (size_t len : {65u, 100u, 127u, 128u, 129u, 200u, 333u}) {
    std::string base = filler(x, len, rng);
    check_all_offsets(x, base);
    for (size_t i = 0; i < len; ++i) {
      std::string one = base;
      one[i] = static_cast<char>(x);
      check_all_offsets(x, one);
    }
  }
}

TEST_P(ByteSearch, Everywhere) {
  const uint8_t x = GetParam();
  for (size_t len : {1u, 7u, 8u, 15u, 16u, 17u, 64u, 65u, 300u})
    check_all_offsets(x, std::string(len, static_cast<char>(x)));
}

INSTANTIATE_TEST_SUITE_P(Bytes, ByteSearch, ::testing::Values(0x00, 0x0A, 0x61, 0x80, 0xA9, 0xFF));

}  // namespace
}  // namespace vesk_test
