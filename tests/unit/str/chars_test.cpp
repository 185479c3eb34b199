// Chars: decoding forward, backward and from both ends, and the count of what
// is left, against the characters a text was built from.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/str/iter/chars.h"
#include "unit/str/exact_bytes.h"
#include "unit/str/utf_reference.h"

namespace vesk_test {
namespace {

using vesk::core::str::iter::Chars;

// The edges of every encoded length and of the surrogate gap.
const std::u32string kEdges = {U'\0',         U'\x7F',       U'\u0080', U'\u07FF', U'\u0800',
                               U'\uD7FF',     U'\uE000',     U'\uFFFD', U'\uFFFF', U'\U00010000',
                               U'\U0001F600', U'\U0010FFFF', U'a'};

// The byte offset of each character of `text` in its UTF-8 form, and the
// length of that form last.
std::vector<size_t> offsets_of(const std::u32string& text) {
  std::vector<size_t> offsets{0};
  for (char32_t c : text) offsets.push_back(offsets.back() + utf8_encode(c).size());
  return offsets;
}

void check_both_directions(const std::u32string& text) {
  std::string utf8 = utf8_encode(text);
  std::vector<size_t> offsets = offsets_of(text);
  ExactBytes buffer(utf8);

  Chars forward(buffer.str());
  EXPECT_EQ(forward.count(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = forward.next();
    ASSERT_TRUE(c.is_some()) << "character " << i;
    ASSERT_EQ(static_cast<uint32_t>(c.value()), static_cast<uint32_t>(text[i])) << "character " << i;
    ASSERT_EQ(forward.count(), text.size() - i - 1);
  }
  EXPECT_TRUE(forward.next().is_none());
  EXPECT_TRUE(forward.next_back().is_none());

  Chars backward(buffer.str());
  for (size_t i = text.size(); i-- > 0;) {
    auto c = backward.next_back();
    ASSERT_TRUE(c.is_some()) << "character " << i;
    ASSERT_EQ(static_cast<uint32_t>(c.value()), static_cast<uint32_t>(text[i])) << "character " << i;
    ASSERT_EQ(backward.as_str().len(), offsets[i]);
  }
  EXPECT_TRUE(backward.next_back().is_none());
  EXPECT_TRUE(backward.next().is_none());
}

TEST(Chars, EveryEncodedLengthBothWays) {
  check_both_directions(U"");
  check_both_directions(kEdges);
  for (char32_t c : kEdges) check_both_directions(std::u32string(1, c));
}

TEST(Chars, RandomTextsBothWays) {
  std::mt19937 rng(7);
  for (int iteration = 0; iteration < 500; ++iteration) check_both_directions(random_text(rng, rng() % 40));
}

// Taking from both ends meets in the middle: each character comes out once.
TEST(Chars, FromBothEnds) {
  std::mt19937 rng(8);
  for (int iteration = 0; iteration < 500; ++iteration) {
    std::u32string text = random_text(rng, rng() % 40);
    std::string utf8 = utf8_encode(text);
    std::vector<size_t> offsets = offsets_of(text);
    ExactBytes buffer(utf8);
    Chars chars(buffer.str());
    size_t front = 0;
    size_t back = text.size();
    while (front < back) {
      bool from_front = rng() % 2 == 0;
      auto c = from_front ? chars.next() : chars.next_back();
      ASSERT_TRUE(c.is_some());
      char32_t expected = from_front ? text[front++] : text[--back];
      ASSERT_EQ(static_cast<uint32_t>(c.value()), static_cast<uint32_t>(expected));
      ASSERT_EQ(chars.count(), back - front);
      ASSERT_EQ(chars.as_str().bytes(), buffer.data() + offsets[front]);
      ASSERT_EQ(chars.as_str().len(), offsets[back] - offsets[front]);
    }
    EXPECT_TRUE(chars.next().is_none());
    EXPECT_TRUE(chars.next_back().is_none());
  }
}

}  // namespace
}  // namespace vesk_test
