// UTF-8 validation: the position and length of the first bad sequence, against
// the listed edge cases and against a reference built from every scalar
// value's encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/src/char/methods.h"
#include "core/src/str/converts.h"
#include "unit/str/exact_bytes.h"
#include "unit/str/utf_reference.h"

namespace vesk_test {
namespace {

using vesk::core::str::converts::from_utf8;

struct Outcome {
  bool valid;
  size_t valid_up_to;
  std::optional<uint8_t> error_len;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  if (o.valid) return os << "valid";
  os << "error at " << o.valid_up_to << ", ";
  if (o.error_len) return os << "length " << unsigned{*o.error_len};
  return os << "incomplete";
}

// Validates `bytes` placed `offset` bytes past a 16-byte boundary, in a block
// that ends with them.
Outcome validate(const std::string& bytes, size_t offset = 0) {
  ExactBytes buffer(bytes, offset);
  const uint8_t* start = buffer.data();
  auto r = from_utf8(start, bytes.size());
  if (r.is_ok()) {
    EXPECT_EQ(static_cast<const void*>(r.value().data()), static_cast<const void*>(start));
    EXPECT_EQ(r.value().len(), bytes.size());
    return {true, bytes.size(), std::nullopt};
  }
  const auto& e = r.error();
  return {false, e.valid_up_to,
          e.error_len.is_some() ? std::optional<uint8_t>(e.error_len.value()) : std::nullopt};
}

Outcome valid(size_t n) { return {true, n, std::nullopt}; }
Outcome bad(size_t at, uint8_t len) { return {false, at, len}; }
Outcome incomplete(size_t at) { return {false, at, std::nullopt}; }

TEST(FromUtf8, EdgeCases) {
  const struct {
    std::string bytes;
    Outcome expected;
  } cases[] = {
      {"", valid(0)},
      {"abc", valid(3)},
      {"\xC0\x80", bad(0, 1)},
      {"\xC1\xBF", bad(0, 1)},
      {"\xED\xA0\x80", bad(0, 1)},
      {"\xED\xBF\xBF", bad(0, 1)},
      {"\xED\x9F\xBF", valid(3)},
      {"\xF4\x90\x80\x80", bad(0, 1)},
      {"\xF4\x8F\xBF\xBF", valid(4)},
      {"\xF5", bad(0, 1)},
      {"\xFF", bad(0, 1)},
      {"\x80", bad(0, 1)},
      {"\xE0\x9F\xBF", bad(0, 1)},
      {"\xE0\xA0\x80", valid(3)},
      {"\xF0\x8F\xBF\xBF", bad(0, 1)},
      {"\xF0\x90\x80\x80", valid(4)},
      {"\xE2\x82", incomplete(0)},
      {"\xE2", incomplete(0)},
      {"\xC3", incomplete(0)},
      {"\xF0\x9F\x98", incomplete(0)},
      {"\xE2\x82\x41", bad(0, 2)},
      {"\xC3\x41", bad(0, 1)},
      {"\xF0\x9F\x98\x41", bad(0, 3)},
      {"\xF0\x9F\x41", bad(0, 2)},
      {"abc\xFF", bad(3, 1)},
      {"abc\xE2\x82", incomplete(3)},
      {"\xE0\x80", bad(0, 1)},  // a bad second byte wins over the missing third
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xC3", incomplete(11)},
  };
  for (const auto& c : cases) EXPECT_EQ(validate(c.bytes), c.expected) << hex(c.bytes);
}

TEST(FromUtf8, BadByteAfterAsciiRunsAtEveryAlignment) {
  for (size_t run = 0; run <= 40; ++run) {
    for (size_t offset = 0; offset < 4; ++offset) {
      std::string ascii(run, 'a');
      EXPECT_EQ(validate(ascii, offset), valid(run));
      EXPECT_EQ(validate(ascii + "\x80" + ascii, offset), bad(run, 1)) << run << " at offset " << offset;
      EXPECT_EQ(validate(ascii + "\xC3\xA9" + ascii + "\xE2\x82", offset), incomplete(2 * run + 2));
    }
  }
}

// The reference: every prefix of every scalar value's encoding, marked
// complete or not. A sequence is skipped when a complete encoding starts
// there; otherwise the longest matching prefix is the error length, or the
// input is incomplete when that prefix reaches the end.
class Utf8Reference {
 public:
  Utf8Reference() {
    for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      uint8_t buf[4];
      size_t n = vesk::core::char_::encode_utf8_raw(cp, buf);
      for (size_t k = 1; k <= n; ++k) keys_.push_back(key(buf, k, k == n));
    }
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  }

  Outcome validate(const std::string& s) const {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
      size_t matched = 0;
      bool complete = false;
      for (size_t k = 1; k <= 4 && i + k <= s.size(); ++k) {
        if (has(key(b + i, k, true))) {
          matched = k;
          complete = true;
          break;
        }
        if (!has(key(b + i, k, false))) break;
        matched = k;
      }
      if (complete) {
        i += matched;
        continue;
      }
      if (matched == 0) return bad(i, 1);
      if (i + matched == s.size()) return incomplete(i);
      return bad(i, static_cast<uint8_t>(matched));
    }
    return valid(s.size());
  }

 private:
  static uint64_t key(const uint8_t* b, size_t n, bool complete) {
    uint64_t k = 0;
    for (size_t i = 0; i < n; ++i) k = k << 8 | b[i];
    return k << 4 | n << 1 | (complete ? 1 : 0);
  }
  bool has(uint64_t k) const { return std::binary_search(keys_.begin(), keys_.end(), k); }

  std::vector<uint64_t> keys_;
};

// Built once: it holds a few million keys.
const Utf8Reference& reference() {
  static const Utf8Reference ref;
  return ref;
}

TEST(FromUtf8, ReferenceAgreesOnTheEdgeCases) {
  // The reference itself, on cases whose answers are known.
  const Utf8Reference& ref = reference();
  EXPECT_EQ(ref.validate("\xF0\x9F\x98\x41"), bad(0, 3));
  EXPECT_EQ(ref.validate("\xED\xA0\x80"), bad(0, 1));
  EXPECT_EQ(ref.validate("abc\xE2\x82"), incomplete(3));
  EXPECT_EQ(ref.validate("\xF4\x8F\xBF\xBF"), valid(4));
}

TEST(FromUtf8, RandomInputsMatchTheReference) {
  const Utf8Reference& ref = reference();
  std::mt19937 rng(3);
  // Bytes near every range boundary of the table, valid characters and ASCII
  // runs long enough for the block-at-a-time paths.
  static const uint8_t kInteresting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                         0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                         0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
  static const char* const kValid[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xED\x9F\xBF", "\xF0\x9F\x98\x80",
                                       "\xF4\x8F\xBF\xBF"};
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::string s;
    size_t pieces = rng() % 12;
    for (size_t p = 0; p < pieces; ++p) {
      switch (rng() % 4) {
        case 0:
          s += static_cast<char>(kInteresting[rng() % sizeof kInteresting]);
          break;
        case 1:
          s += kValid[rng() % (sizeof kValid / sizeof kValid[0])];
          break;
        case 2:
          // Now and then a run long enough for several 64-byte blocks.
          s += std::string(rng() % 8 == 0 ? rng() % 200 : rng() % 20, 'a');
          break;
        default:
          s += static_cast<char>(0x80 | (rng() % 64));
          break;
      }
    }
    size_t offset = rng() % 16;
    ASSERT_EQ(validate(s, offset), ref.validate(s)) << hex(s) << " at offset " << offset;
  }
}

// The ASCII skip loads 16 and 64 bytes at a time: it must stop at the first
// byte that is not ASCII and never load past the end. Each sequence follows
// runs on both sides of the block sizes, at every start alignment, after
// nothing or after a character (so that the run starts at an odd index).
TEST(FromUtf8, SequencesRightAfterLongAsciiRuns) {
  const std::string more(70, 'b');
  const struct {
    std::string after;  // what follows the run
    int error_len;      // 0: valid, -1: incomplete
  } cases[] = {
      {"", 0},
      {"\xC3\xA9", 0},
      {"\xF0\x9F\x98\x80" + more, 0},
      {"\x80", 1},
      {"\xFF" + more, 1},
      {"\xC3\x41", 1},
      {"\xED\xA0\x80", 1},
      {"\xE2\x82\x41", 2},
      {"\xF0\x9F\x98\x41" + more, 3},
      {"\xE2\x82", -1},
      {"\xF0\x9F\x98", -1},
      {"\xC3", -1},
  };
  const size_t runs[] = {15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129};
  const std::string prefixes[] = {"", "\xC3\xA9", "\xE2\x82\xAC"};
  for (const std::string& prefix : prefixes) {
    for (size_t run : runs) {
      for (const auto& c : cases) {
        std::string s = prefix + std::string(run, 'a') + c.after;
        size_t at = prefix.size() + run;
        Outcome expected = c.error_len == 0  ? valid(s.size())
                           : c.error_len < 0 ? incomplete(at)
                                             : bad(at, static_cast<uint8_t>(c.error_len));
        for (size_t offset = 0; offset < 16; ++offset)
          ASSERT_EQ(validate(s, offset), expected)
              << hex(prefix) << " + " << run << " ASCII + " << hex(c.after) << " at offset " << offset;
      }
    }
  }
}

// A decoder written from the table of lead bytes and second-byte ranges.
Outcome reference_decode(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    Utf8Step step = utf8_step(s, i);
    if (step.kind == Utf8Step::Kind::Invalid) return bad(i, static_cast<uint8_t>(step.len));
    if (step.kind == Utf8Step::Kind::Truncated) return incomplete(i);
    i += step.len;
  }
  return valid(s.size());
}

TEST(FromUtf8, MutatedTextMatchesTheReferences) {
  const Utf8Reference& table = reference();
  std::mt19937 rng(4);
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::string s = mutated_text(rng);
    size_t offset = rng() % 16;
    Outcome expected = reference_decode(s);
    ASSERT_EQ(table.validate(s), expected) << hex(s);
    ASSERT_EQ(validate(s, offset), expected) << hex(s) << " at offset " << offset;
  }
}

TEST(FromUtf8, MutableSlices) {
  const struct {
    std::string bytes;
    Outcome expected;
  } cases[] = {
      {"", valid(0)},
      {std::string(40, 'x') + "\xC3\xA9", valid(42)},
      {std::string(40, 'x') + "\xF0\x9F\x98\x41", bad(40, 3)},
      {"\xC3\xA9\xE2\x82", incomplete(2)},
  };
  for (const auto& c : cases) {
    ExactBytes buffer(c.bytes);
    auto r = vesk::core::str::converts::from_utf8_mut(buffer.data(), buffer.size());
    if (c.expected.valid) {
      ASSERT_TRUE(r.is_ok()) << hex(c.bytes);
      EXPECT_EQ(r.value().ptr, buffer.data());
      EXPECT_EQ(r.value().len, buffer.size());
      continue;
    }
    ASSERT_TRUE(r.is_err()) << hex(c.bytes);
    const auto& e = r.error();
    Outcome got{false, e.valid_up_to,
                e.error_len.is_some() ? std::optional<uint8_t>(e.error_len.value()) : std::nullopt};
    EXPECT_EQ(got, c.expected) << hex(c.bytes);
  }
}

}  // namespace
}  // namespace vesk_test
