// Character search: the last byte of the character's encoding is found first,
// so texts full of other characters that share that byte must not match; the
// fingers of both directions must never report a match twice.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/str/pattern/char_searcher.h"
#include "search_support.h"

namespace vesk_test {
namespace {

using vesk::core::str::pattern::CharSearcher;

std::string utf8(char32_t c) {
  std::string s;
  uint32_t v = c;
  if (v < 0x80) {
    s += static_cast<char>(v);
  } else if (v < 0x800) {
    s += static_cast<char>(0xC0 | (v >> 6));
    s += static_cast<char>(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    s += static_cast<char>(0xE0 | (v >> 12));
    s += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (v & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (v >> 18));
    s += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (v & 0x3F));
  }
  return s;
}

// The character's occurrences, by decoding the text one character at a time.
Matches occurrences(const std::vector<char32_t>& chars, char32_t c) {
  Matches out;
  size_t at = 0;
  for (char32_t x : chars) {
    size_t w = utf8(x).size();
    if (x == c) out.emplace_back(at, at + w);
    at += w;
  }
  return out;
}

Matches forward(const std::string& text, char32_t c) {
  ExactBuffer t(text);
  CharSearcher s(t.str(), c);
  Matches out;
  for (auto m = s.next_match(); m.is_some(); m = s.next_match())
    out.emplace_back(m.value().start, m.value().end);
  return out;
}

Matches backward(const std::string& text, char32_t c) {
  ExactBuffer t(text);
  CharSearcher s(t.str(), c);
  Matches out;
  for (auto m = s.next_match_back(); m.is_some(); m = s.next_match_back())
    out.insert(out.begin(), {m.value().start, m.value().end});
  return out;
}

TEST(CharSearch, TrailingBytesOfOtherCharacters) {
  // é is C3 A9; © is C2 A9, and U+2029 is E2 80 A9; U+1F600 is F0 9F 98 80,
  // and U+0100 is C4 80; U+20AC is E2 82 AC.
  const struct {
    const char* text;
    char32_t c;
    Matches expected;
  } cases[] = {
      {"\xC2\xA9\xC3\xA9\xC2\xA9", U'\u00E9', {{2, 4}}},
      {"\xE2\x80\xA9\xE2\x80\xA9\xE2\x80\xA9\xE2\x80\xA9\xC3\xA9", U'\u00E9', {{12, 14}}},
      {"\xC4\x80\xC4\x80\xC4\x80\xF0\x9F\x98\x80\xC4\x80", U'\U0001F600', {{6, 10}}},
      {"\xC2\xA9\xC2\xA9\xC2\xA9\xC2\xA9\xC2\xA9", U'\u00E9', {}},
      {"a\xE2\x82\xAC"
       "b\xE2\x82\xAC",
       U'\u20AC',
       {{1, 4}, {5, 8}}},
      {"", U'a', {}},
      {"aaaaaaaaaaa",
       U'a',
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forward(c.text, c.c), c.expected) << c.text;
    EXPECT_EQ(backward(c.text, c.c), c.expected) << c.text;
  }
}

// Random texts of characters that share trailing bytes, long enough for the
// word and vector scans, against decoding.
TEST(CharSearch, RandomTextsWithSharedTrailingBytes) {
  const char32_t alphabet[] = {U'a',      U'\u00A9', U'\u00E9',     U'\u0169',     U'\u2029',
                               U'\u20AC', U'\u0100', U'\U0001F600', U'\U00010100', U'\u00A0'};
  std::mt19937 rng(3);
  for (int iter = 0; iter < 3000; ++iter) {
    std::vector<char32_t> chars(rng() % 80);
    std::string text;
    for (char32_t& c : chars) {
      c = alphabet[rng() % (iter % 9 + 2)];
      text += utf8(c);
    }
    char32_t needle = alphabet[rng() % 10];
    Matches expected = occurrences(chars, needle);
    ASSERT_EQ(forward(text, needle), expected) << "iteration " << iter;
    ASSERT_EQ(backward(text, needle), expected) << "iteration " << iter;
  }
}

// Alternating directions: every match once, in order from both ends.
TEST(CharSearch, BothEndsMeet) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += i % 3 == 0 ? "\xC3\xA9" : "\xC2\xA9x";
  ExactBuffer t(text);
  Matches expected = forward(text, U'\u00E9');
  ASSERT_EQ(expected.size(), 10u);
  CharSearcher s(t.str(), U'\u00E9');
  Matches front, back;
  for (int i = 0;; ++i) {
    auto m = i % 2 ? s.next_match_back() : s.next_match();
    if (m.is_none()) {
      // Once the fingers meet, neither direction finds more.
      EXPECT_TRUE(s.next_match().is_none());
      EXPECT_TRUE(s.next_match_back().is_none());
      break;
    }
    (i % 2 ? back : front).emplace_back(m.value().start, m.value().end);
  }
  Matches all = front;
  all.insert(all.end(), back.rbegin(), back.rend());
  EXPECT_EQ(all, expected);
}

TEST(CharSearch, Steps) {
  ExactBuffer t(
      std::string("a\xC3\xA9"
                  "b"));
  CharSearcher s(t.str(), U'\u00E9');
  EXPECT_EQ(step_of(s.next()), (Step{'R', 0, 1}));
  EXPECT_EQ(step_of(s.next_back()), (Step{'R', 3, 4}));
  EXPECT_EQ(step_of(s.next()), (Step{'M', 1, 3}));
  EXPECT_EQ(step_of(s.next()), (Step{'D', 0, 0}));
  EXPECT_EQ(step_of(s.next_back()), (Step{'D', 0, 0}));
}

}  // namespace
}  // namespace vesk_test
