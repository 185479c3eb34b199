// Substring search through StrSearcher and containment: the listed cases, the
// step sequences of the empty needle, rejects that end on character
// boundaries, and containment by length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/str/pattern/contains.h"
#include "core/src/str/pattern/str_searcher.h"
#include "search_support.h"

namespace vesk_test {
namespace {

using vesk::core::str::pattern::is_contained_in;
using vesk::core::str::pattern::StrSearcher;

Matches all_matches(const std::string& hay, const std::string& needle) {
  ExactBuffer h(hay), n(needle);
  StrSearcher s(h.str(), n.str());
  Matches out;
  for (auto m = s.next_match(); m.is_some(); m = s.next_match())
    out.emplace_back(m.value().start, m.value().end);
  return out;
}

std::vector<Step> steps(const std::string& hay, const std::string& needle, bool backward = false) {
  ExactBuffer h(hay), n(needle);
  StrSearcher s(h.str(), n.str());
  std::vector<Step> out;
  for (;;) {
    Step st = step_of(backward ? s.next_back() : s.next());
    out.push_back(st);
    if (st.kind == 'D' || out.size() > 100) break;
  }
  return out;
}

TEST(StrSearch, ListedCases) {
  const struct {
    const char* hay;
    const char* needle;
    Matches expected;
  } cases[] = {
      {"aaab", "aab", {{1, 4}}},
      {"abababab", "abab", {{0, 4}, {4, 8}}},
      {"xabcabcd", "abcd", {{4, 8}}},
      {"aaaa", "aa", {{0, 2}, {2, 4}}},
      {"abc", "abcd", {}},
      {"abc", "abc", {{0, 3}}},
      {"", "a", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(all_matches(c.hay, c.needle), c.expected) << c.hay << " / " << c.needle;
}

TEST(StrSearch, EmptyNeedleMatchesAtEveryBoundary) {
  const struct {
    const char* hay;
    std::vector<Step> forward;
    std::vector<Step> backward;
  } cases[] = {
      {"ab",
       {{'M', 0, 0}, {'R', 0, 1}, {'M', 1, 1}, {'R', 1, 2}, {'M', 2, 2}, {'D', 0, 0}},
       {{'M', 2, 2}, {'R', 1, 2}, {'M', 1, 1}, {'R', 0, 1}, {'M', 0, 0}, {'D', 0, 0}}},
      {"\xC3\xA9",
       {{'M', 0, 0}, {'R', 0, 2}, {'M', 2, 2}, {'D', 0, 0}},
       {{'M', 2, 2}, {'R', 0, 2}, {'M', 0, 0}, {'D', 0, 0}}},
      {"", {{'M', 0, 0}, {'D', 0, 0}}, {{'M', 0, 0}, {'D', 0, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(steps(c.hay, ""), c.forward) << c.hay;
    EXPECT_EQ(steps(c.hay, "", true), c.backward) << c.hay;
  }
  EXPECT_EQ(all_matches("\xE2\x82\xAC"
                        "a",
                        ""),
            (Matches{{0, 0}, {3, 3}, {4, 4}}));
}

// Steps of a search with a needle whose bytes occur inside other characters:
// the rejects reach the next boundary (forward) or start on one (backward).
TEST(StrSearch, RejectsEndOnCharacterBoundaries) {
  // "é€é" searched for "€é": U+20AC is E2 82 AC, é is C3 A9.
  const std::string hay = "\xC3\xA9\xE2\x82\xAC\xC3\xA9";
  const std::string needle = "\xE2\x82\xAC\xC3\xA9";
  EXPECT_EQ(steps(hay, needle), (std::vector<Step>{{'R', 0, 2}, {'M', 2, 7}, {'D', 0, 0}}));
  EXPECT_EQ(steps(hay, needle, true), (std::vector<Step>{{'M', 2, 7}, {'R', 0, 2}, {'D', 0, 0}}));
  // A single-byte needle absent from a text of 3-byte characters: one shift
  // of one byte, widened to the whole character.
  EXPECT_EQ(steps("\xE2\x82\xAC", "a"), (std::vector<Step>{{'R', 0, 3}, {'D', 0, 0}}));
  EXPECT_EQ(steps("\xE2\x82\xAC", "a", true), (std::vector<Step>{{'R', 0, 3}, {'D', 0, 0}}));
}

TEST(StrSearch, NextRejectSkipsMatches) {
  ExactBuffer h(std::string("ababxab")), n(std::string("ab"));
  StrSearcher s(h.str(), n.str());
  auto r = s.next_reject();
  ASSERT_TRUE(r.is_some());
  EXPECT_EQ(r.value().start, 4u);
  auto m = s.next_match();
  ASSERT_TRUE(m.is_some());
  EXPECT_EQ(m.value().start, 5u);
  EXPECT_TRUE(s.next_reject().is_none());

  StrSearcher b(h.str(), n.str());
  r = b.next_reject_back();
  ASSERT_TRUE(r.is_some());
  EXPECT_EQ(r.value().start, 4u);
  EXPECT_EQ(r.value().end, 5u);
}

// Forward and backward walks are independent: each sees every match.
TEST(StrSearch, BothDirectionsOnOneSearcher) {
  ExactBuffer h(std::string("xaxax")), n(std::string("a"));
  StrSearcher s(h.str(), n.str());
  auto f = s.next_match();
  auto b = s.next_match_back();
  ASSERT_TRUE(f.is_some() && b.is_some());
  EXPECT_EQ(f.value().start, 1u);
  EXPECT_EQ(b.value().start, 3u);
  EXPECT_EQ(s.next_match().value().start, 3u);
  EXPECT_EQ(s.next_match_back().value().start, 1u);
}

TEST(Containment, ByLengthAndContent) {
  const struct {
    const char* needle;
    const char* hay;
    bool expected;
  } cases[] = {
      {"", "", true},
      {"", "abc", true},
      {"b", "abc", true},
      {"bc", "abc", true},
      {"abc", "abc", true},
      {"abd", "abc", false},
      {"abcd", "abc", false},
      {"a", "", false},
      {"\xC3\xA9", "a\xC3\xA9", true},
      {"\xC3\xA9", "\xC2\xA9\xC2\xA9", false},
  };
  for (const auto& c : cases) {
    ExactBuffer n(std::string(c.needle)), h(std::string(c.hay));
    EXPECT_EQ(is_contained_in(n.str(), h.str()), c.expected) << c.needle << " in " << c.hay;
  }
}

// The periodic worst case of a naive scan: a long run of one byte searched
// for a run of it followed by another byte.
TEST(Containment, PeriodicWorstCase) {
  std::string hay(1 << 16, 'a');
  std::string needle = std::string(31, 'a') + "b";
  ExactBuffer h(hay), n(needle);
  EXPECT_FALSE(is_contained_in(n.str(), h.str()));
  std::string with = hay + "b";
  ExactBuffer w(with);
  EXPECT_TRUE(is_contained_in(n.str(), w.str()));
  EXPECT_EQ(all_matches(with, needle), (Matches{{with.size() - 32, with.size()}}));
}

}  // namespace
}  // namespace vesk_test
