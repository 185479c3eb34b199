// Splitting at a character (from either end, with and without the trailing
// empty piece) and trimming white space and text patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/str/iter/split.h"
#include "core/src/str/trim.h"
#include "search_support.h"

namespace vesk_test {
namespace {

using vesk::core::str::iter::SplitInternal;
using Pieces = std::vector<std::string>;

// Collects the pieces by calling next() until it gives none, copying each into a string of its
// own. The check after the loop holds the two ends to one shared stock: once the front has used up
// the text, the back must have nothing left to give.
Pieces split_forward(const std::string& text, char32_t sep, bool trailing) {
  ExactBuffer t(text);
  SplitInternal<char32_t> it(t.str(), sep, trailing);
  Pieces out;
  for (auto p = it.next(); p.is_some(); p = it.next()) out.push_back(to_std(p.value()));
  EXPECT_TRUE(it.next_back().is_none());
  return out;
}

// From the back, returned in text order.
Pieces split_backward(const std::string& text, char32_t sep, bool trailing) {
  ExactBuffer t(text);
  SplitInternal<char32_t> it(t.str(), sep, trailing);
  Pieces out;
  // Pieces arrive last first, so each goes in at the front of the list. That lets one expected
  // list in text order serve both directions.
  for (auto p = it.next_back(); p.is_some(); p = it.next_back()) out.insert(out.begin(), to_std(p.value()));
  EXPECT_TRUE(it.next().is_none());
  return out;
}

TEST(Split, AtACharacter) {
  const struct {
    const char* text;
    // The separator is a whole character, not a byte: é is C3 A9 and © is C2 A9, so a split on the
    // shared last byte alone would cut "y©" apart.
    char32_t sep;
    // False drops a single empty piece at the end, not a run of them: "a,b,," still gives "a",
    // "b", "". Empty text then gives no piece at all, while "," keeps the empty piece before it.
    bool trailing;
    Pieces expected;
  } cases[] = {
      {"a,b,,c", U',', true, {"a", "b", "", "c"}},
      {",", U',', true, {"", ""}},
      {",", U',', false, {""}},
      {"a,b,", U',', true, {"a", "b", ""}},
      {"a,b,", U',', false, {"a", "b"}},
      {"a,b,,", U',', false, {"a", "b", ""}},
      {"", U',', true, {""}},
      {"", U',', false, {}},
      {"abc", U',', false, {"abc"}},
      {"x\xC3\xA9y\xC2\xA9\xC3\xA9", U'\u00E9', true, {"x", "y\xC2\xA9", ""}},
      {"1\xF0\x9F\x98\x80"
       "2\xF0\x9F\x98\x80"
       "3",
       U'\U0001F600',
       true,
       {"1", "2", "3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_forward(c.text, c.sep, c.trailing), c.expected) << c.text;
    EXPECT_EQ(split_backward(c.text, c.sep, c.trailing), c.expected) << c.text << " from the back";
  }
}

TEST(Split, FromBothEnds) {
  ExactBuffer t(std::string("a,b,c,d"));
  SplitInternal<char32_t> it(t.str(), U',', true);
  EXPECT_EQ(to_std(it.next().value()), "a");
  EXPECT_EQ(to_std(it.next_back().value()), "d");
  // With "a" and "d" taken, the remainder is the unsplit middle. Reading it consumes nothing,
  // since "c" and "b" still come out below.
  EXPECT_EQ(to_std(it.remainder().value()), "b,c");
  EXPECT_EQ(to_std(it.next_back().value()), "c");
  // No separator is left around "b", so it is the last piece and must come out once, whichever end
  // asks.
  EXPECT_EQ(to_std(it.next().value()), "b");
  EXPECT_TRUE(it.next().is_none());
  EXPECT_TRUE(it.next_back().is_none());
  EXPECT_TRUE(it.remainder().is_none());
}

TEST(Trim, WhiteSpace) {
  const struct {
    const char* text;
    const char* both;
    // Keeps the white space at the end, as the next column keeps it at the start, so trimming the
    // wrong side fails.
    const char* start;
    const char* end;
  } cases[] = {
      // U+3000, U+0085 and U+00A0 are white space; U+200B is not.
      {"\xE3\x80\x80x\xC2\x85", "x", "x\xC2\x85", "\xE3\x80\x80x"},
      {" \t\n a b \r\x0B\x0C", "a b", "a b \r\x0B\x0C", " \t\n a b"},
      {"\xC2\xA0\xC2\xA0", "", "", ""},
      {"", "", "", ""},
      {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B",
       "\xE2\x80\x8Bx\xE2\x80\x8B"},
      {"\xC3\xA9 ", "\xC3\xA9", "\xC3\xA9 ", "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    ExactBuffer t(std::string(c.text));
    EXPECT_EQ(to_std(vesk::core::str::trim(t.str())), c.both) << c.text;
    EXPECT_EQ(to_std(vesk::core::str::trim_start(t.str())), c.start) << c.text;
    EXPECT_EQ(to_std(vesk::core::str::trim_end(t.str())), c.end) << c.text;
  }
}

TEST(Trim, WithAPredicate) {
  ExactBuffer t(std::string("xx\xC3\xA9yx"));
  auto is_x = [](char32_t c) { return c == U'x'; };
  EXPECT_EQ(to_std(vesk::core::str::trim_matches(t.str(), is_x)), "\xC3\xA9y");
  auto not_y = [](char32_t c) { return c != U'y'; };
  // The predicate sees whole characters: "x", "x", "é" go from the front and "x" from the back,
  // stopping at "y".
  EXPECT_EQ(to_std(vesk::core::str::trim_matches(t.str(), not_y)), "y");
}

TEST(Trim, StartMatchesAText) {
  const struct {
    const char* text;
    const char* pattern;
    // Only whole copies go, left to right: "aaab" loses one "aa" and keeps "ab". An empty pattern
    // must end and leave the text unchanged.
    const char* expected;
  } cases[] = {
      {"ababc", "ab", "c"},
      {"abab", "ab", ""},
      {"aaab", "aa", "ab"},
      {"xab", "ab", "xab"},
      {"abc", "", "abc"},
      {"", "ab", ""},
      {"", "", ""},
      {"ab", "abc", "ab"},
      {"\xC3\xA9\xC3\xA9\xC2\xA9", "\xC3\xA9", "\xC2\xA9"},
      {"\xC3\xA9\xC2\xA9", "\xC2\xA9", "\xC3\xA9\xC2\xA9"},
  };
  for (const auto& c : cases) {
    ExactBuffer t(std::string(c.text)), p(std::string(c.pattern));
    EXPECT_EQ(to_std(vesk::core::str::trim_start_matches(t.str(), p.str())), c.expected)
        << c.text << " without " << c.pattern;
  }
}

}  // namespace
}  // namespace vesk_test
