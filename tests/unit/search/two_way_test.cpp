// The two-way searcher and its probe filter against naive search: random
// haystacks and needles over small alphabets (periodic and not), every way of
// walking them (steps and matches, forward and backward, mixed), and inputs
// built to make the filter give up.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/str/pattern/probe_filter.h"
#include "core/src/str/pattern/sample_filter.h"
#include "core/src/str/pattern/str_searcher.h"
#include "core/src/str/pattern/two_way.h"
#include "search_support.h"
#include "walks.h"

namespace vesk_test {
namespace {

using vesk::core::str::pattern::SearchStep;
using vesk::core::str::pattern::StrSearcher;
using vesk::core::str::pattern::TwoWaySearcher;
namespace detail = vesk::core::str::pattern::detail;

TwoWaySearcher preprocess(const std::string& needle) {
  return TwoWaySearcher(reinterpret_cast<const uint8_t*>(needle.data()), needle.size(), 0);
}

TEST(TwoWayPreprocessing, KnownNeedles) {
  const struct {
    const char* needle;
    bool long_period;
    size_t crit;
    size_t period;
  } cases[] = {
      {"a", false, 0, 1},   {"aaaa", false, 0, 1},   {"abab", false, 1, 2},  {"aab", true, 2, 3},
      {"abcd", true, 3, 4}, {"abcabc", false, 2, 3}, {"banana", true, 2, 5}, {"zyxw", true, 3, 4},
  };
  for (const auto& c : cases) {
    TwoWaySearcher s = preprocess(c.needle);
    EXPECT_EQ(s.long_period(), c.long_period) << c.needle;
    EXPECT_EQ(s.crit_pos, c.crit) << c.needle;
    EXPECT_EQ(s.period, c.period) << c.needle;
  }
}

// The variants' invariants on random needles: a short period is a period of
// the whole needle with the critical position before it; a long one is
// max(crit, n - crit) + 1; the byte set holds exactly the needle's bytes.
TEST(TwoWayPreprocessing, InvariantsOnRandomNeedles) {
  std::mt19937 rng(7);
  for (int iter = 0; iter < 20000; ++iter) {
    size_t n = 1 + rng() % 24;
    int alphabet = 1 + static_cast<int>(rng() % 4);
    std::string needle;
    for (size_t i = 0; i < n; ++i) needle += static_cast<char>('a' + rng() % alphabet);
    TwoWaySearcher s = preprocess(needle);
    ASSERT_LT(s.crit_pos, n) << needle;
    if (s.long_period()) {
      EXPECT_EQ(s.period, std::max(s.crit_pos, n - s.crit_pos) + 1) << needle;
      EXPECT_EQ(s.crit_pos_back, s.crit_pos) << needle;
    } else {
      EXPECT_LE(s.period, n) << needle;
      EXPECT_LT(s.crit_pos, s.period) << needle;
      EXPECT_LE(s.crit_pos_back, n) << needle;
      for (size_t i = 0; i + s.period < n; ++i) ASSERT_EQ(needle[i], needle[i + s.period]) << needle;
    }
    uint64_t set = 0;
    for (char ch : needle) set |= uint64_t{1} << (static_cast<unsigned char>(ch) & 63);
    EXPECT_EQ(s.byteset, set) << needle;
  }
}

std::string random_text(std::mt19937& rng, size_t len, int alphabet) {
  std::string s;
  for (size_t i = 0; i < len; ++i) s += static_cast<char>('a' + rng() % alphabet);
  return s;
}

// A needle of a repeated short word, cut anywhere: periodic.
std::string periodic_needle(std::mt19937& rng, size_t len, int alphabet) {
  std::string word = random_text(rng, 1 + rng() % 4, alphabet);
  std::string s;
  while (s.size() < len) s += word;
  s.resize(len);
  return s;
}

TEST(TwoWaySearch, RandomSmallAlphabets) {
  std::mt19937 rng(42);
  for (int iter = 0; iter < 6000; ++iter) {
    int alphabet = 1 + iter % 4;
    size_t n = rng() % 21;
    size_t len = rng() % 70;
    std::string needle = iter % 2 ? periodic_needle(rng, n, alphabet) : random_text(rng, n, alphabet);
    std::string hay = random_text(rng, len, alphabet);
    // Plant the needle sometimes, so that long needles match too.
    if (n <= len && rng() % 2) hay.replace(rng() % (len - n + 1), n, needle);
    Walks(hay, needle).check_all();
    if (HasFailure()) return;
  }
}

// Haystacks long enough for the probe filter's blocks, with a needle planted
// several times, near both ends and overlapping.
TEST(TwoWaySearch, LongHaystacksThroughTheFilter) {
  std::mt19937 rng(43);
  for (int iter = 0; iter < 600; ++iter) {
    int alphabet = 1 + iter % 4;
    size_t n = 1 + rng() % 20;
    size_t len = n + rng() % 300;
    std::string needle = iter % 2 ? periodic_needle(rng, n, alphabet) : random_text(rng, n, alphabet);
    std::string hay = random_text(rng, len, alphabet);
    for (int k = 0; k < 4; ++k) hay.replace(rng() % (len - n + 1), n, needle);
    if (iter % 3 == 0) hay.replace(0, n, needle);
    if (iter % 3 == 1) hay.replace(len - n, n, needle);
    Walks(hay, needle).check_all();
    if (HasFailure()) return;
  }
}

// Long needles in haystacks long enough for the sampling stage: over two
// letters (the sampled words nearly always occur, so it stops) and over 26
// (they rarely do, so it skips), with the needle planted anywhere.
TEST(TwoWaySearch, LongNeedlesInLongHaystacks) {
  std::mt19937 rng(45);
  for (int iter = 0; iter < 48; ++iter) {
    int alphabet = iter % 2 ? 26 : 2;
    const size_t lengths[] = {32, 64, 128, 129, 200, 300};
    size_t n = lengths[iter % 6];
    size_t len = 5000 + rng() % 15000;
    std::string needle = random_text(rng, n, alphabet);
    std::string hay = random_text(rng, len, alphabet);
    for (int k = iter % 4; k > 0; --k) hay.replace(rng() % (len - n + 1), n, needle);
    if (iter % 5 == 0) hay.replace(len - n, n, needle);
    if (iter % 7 == 0) hay.replace(rng() % 200, n, needle);
    Walks(hay, needle).check_all();
    if (HasFailure()) return;
  }
}

// The needle planted sparsely at every offset from the sampled words (one per
// n - 7 bytes): a step of 8n + 1 between copies visits every remainder. Over
// four letters, a needle of 32 bytes is sampled once the probes were chosen
// again.
TEST(TwoWaySearch, LongNeedlesAtEverySampleOffset) {
  std::mt19937 rng(46);
  const struct {
    size_t n;
    int alphabet;
  } cases[] = {{32, 4}, {128, 26}, {200, 26}};
  for (const auto& c : cases) {
    const size_t n = c.n;
    const size_t span = n - detail::SAMPLE_WORD + 1;
    std::string needle = random_text(rng, n, c.alphabet);
    std::string hay = random_text(rng, 5000 + span * (8 * n + 1) + n, c.alphabet);
    for (size_t at = 5000; at + n <= hay.size(); at += 8 * n + 1) hay.replace(at, n, needle);
    Walks(hay, needle).check_all();
    if (HasFailure()) return;
  }
}

// One copy of a long needle at every position near the start and near the end
// of a haystack where nothing else matches: the sampled words' grid and the
// scan of the last windows must leave no window out.
TEST(TwoWaySearch, LongNeedleAtEveryPositionNearBothEnds) {
  std::mt19937 rng(47);
  const struct {
    size_t n;
    int alphabet;
  } cases[] = {{32, 4}, {64, 4}, {128, 4}, {128, 26}, {300, 26}};
  for (const auto& c : cases) {
    const size_t n = c.n;
    const size_t span = n - detail::SAMPLE_WORD + 1;
    const std::string needle = random_text(rng, n, c.alphabet);
    const std::string base = random_text(rng, 4096 + 12 * n, c.alphabet);
    std::vector<size_t> positions;
    for (size_t p = 0; p <= 6 * span; ++p) positions.push_back(p);
    for (size_t p = base.size() - n - 6 * span; p <= base.size() - n; ++p) positions.push_back(p);
    for (size_t at : positions) {
      std::string hay = base;
      hay.replace(at, n, needle);
      ExactBuffer h(hay), nd(needle);
      StrSearcher s(h.str(), nd.str());
      auto m = s.next_match();
      ASSERT_TRUE(m.is_some()) << "n " << n << ", at " << at;
      EXPECT_EQ(m.value().start, at) << "n " << n;
      EXPECT_TRUE(s.next_match().is_none()) << "n " << n << ", at " << at;
    }
  }
}

// Needles of several characters of 1 to 4 bytes whose continuation bytes
// recur in other characters: rejects must still end on boundaries.
TEST(TwoWaySearch, MultiByteCharacters) {
  const char* const chars[] = {
      "a", "\xC3\xA9", "\xC2\xA9", "\xE2\x82\xAC", "\xE2\x82\xA9", "\xF0\x9F\x98\x80"};
  std::mt19937 rng(44);
  auto text = [&](size_t count, int alphabet) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += chars[rng() % alphabet];
    return s;
  };
  for (int iter = 0; iter < 3000; ++iter) {
    int alphabet = 2 + iter % 5;
    std::string needle = text(rng() % 5, alphabet);
    std::string hay = text(rng() % 40, alphabet);
    if (needle.size() <= hay.size() && rng() % 2) {
      // Planted at a character boundary.
      std::vector<size_t> starts;
      for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (is_boundary(hay, i)) starts.push_back(i);
      if (!starts.empty()) hay.replace(starts[rng() % starts.size()], needle.size(), needle);
      // The replacement may cut a character; skip such haystacks.
      bool valid = true;
      for (size_t i = 0; i < hay.size();) {
        unsigned char b = static_cast<unsigned char>(hay[i]);
        size_t w = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if ((b & 0xC0) == 0x80 || i + w > hay.size()) valid = false;
        for (size_t k = 1; valid && k < w; ++k)
          valid = (static_cast<unsigned char>(hay[i + k]) & 0xC0) == 0x80;
        if (!valid) break;
        i += w;
      }
      if (!valid) continue;
    }
    Walks(hay, needle).check_all();
    if (HasFailure()) return;
  }
}

// Every window passes the filter (the needle's rare bytes alternate in the
// haystack) but fails at the end: the filter gives up and two-way finishes
// the search, with the same result.
TEST(ProbeFilter, GivesUpOnRepeatedFalseHits) {
  std::string needle;
  for (int i = 0; i < 10; ++i) needle += "xb";
  needle += "xc";
  std::string hay;
  for (int i = 0; i < 2000; ++i) hay += "xb";
  hay += needle;
  hay += "xbxb";
  ExactBuffer h(hay), n(needle);
  StrSearcher s(h.str(), n.str());
  auto m = s.next_match();
  ASSERT_TRUE(m.is_some());
  EXPECT_EQ(m.value().start, 4000u);
  EXPECT_FALSE(s.filter_in_use());
  EXPECT_TRUE(s.next_match().is_none());

  StrSearcher back(h.str(), n.str());
  m = back.next_match_back();
  ASSERT_TRUE(m.is_some());
  EXPECT_EQ(m.value().start, 4000u);
  EXPECT_TRUE(back.next_match_back().is_none());
  EXPECT_FALSE(back.filter_in_use());
}

TEST(ProbeFilter, KeepsGoingOnOrdinaryText) {
  std::string hay;
  std::mt19937 rng(5);
  while (hay.size() < 20000) hay += "the quick brown fox jumps over the lazy dog "[rng() % 44];
  const std::string needle = "lazy dog";
  hay += needle;
  ExactBuffer h(hay), n(needle);
  StrSearcher s(h.str(), n.str());
  Matches found;
  for (auto m = s.next_match(); m.is_some(); m = s.next_match())
    found.emplace_back(m.value().start, m.value().end);
  EXPECT_EQ(found, naive_forward(hay, needle));
  EXPECT_TRUE(s.filter_in_use());
}

// The scans themselves: with no credit, the first miss ends the scan where the
// two-way search must go on.
TEST(ProbeFilter, ScanStopsAtFirstMissWithoutCredit) {
  // The filter looks at the x and the b: "xb" passes it, "xc" matches.
  const std::string needle = "xbxc";
  std::string hay = "aa";
  for (int i = 0; i < 16; ++i) hay += "xb";
  hay += "xc";
  ExactBuffer h(hay), n(needle);
  detail::ProbeFilter f = detail::choose_probes(n.data(), n.size());
  ASSERT_EQ(f.count, 2);
  ASSERT_EQ(f.byte[0], 'x');
  ASSERT_EQ(f.byte[1], 'b');

  detail::ScanBudget budget;
  budget.credit = 0;
  detail::Scan fw = detail::scan_forward(f, h.data(), h.size(), n.data(), n.size(), 0, budget);
  EXPECT_EQ(fw.end, detail::ScanEnd::Abandoned);
  EXPECT_EQ(fw.position, 3u) << "the miss at 2 was checked";
  EXPECT_LT(budget.credit, 0);

  budget = {};
  fw = detail::scan_forward(f, h.data(), h.size(), n.data(), n.size(), 0, budget);
  EXPECT_EQ(fw.end, detail::ScanEnd::Found);
  EXPECT_EQ(fw.position, hay.size() - 4);

  budget = {};
  fw = detail::scan_forward(f, h.data(), h.size() - 1, n.data(), n.size(), 0, budget);
  EXPECT_EQ(fw.end, detail::ScanEnd::Absent);

  // Backward: the highest hit, at 25, is a miss.
  std::string early = "xbxc";
  for (int i = 0; i < 13; ++i) early += "bx";
  ExactBuffer e(early);
  budget = {};
  budget.credit = 0;
  detail::Scan bw = detail::scan_backward(f, e.data(), e.size(), n.data(), n.size(), budget);
  EXPECT_EQ(bw.end, detail::ScanEnd::Abandoned);
  EXPECT_EQ(bw.position, 28u) << "windows ending by 28 start before the miss";

  budget = {};
  bw = detail::scan_backward(f, e.data(), e.size(), n.data(), n.size(), budget);
  EXPECT_EQ(bw.end, detail::ScanEnd::Found);
  EXPECT_EQ(bw.position, 0u);
}

TEST(ProbeFilter, ChoosesRareBytes) {
  const struct {
    const char* needle;
    char byte1;
    char byte2;
  } cases[] = {
      {"the lazy dog", 'z', 'y'},
      {"aaaab", 'b', 'a'},
      {"aaaa", 'a', 'a'},
  };
  for (const auto& c : cases) {
    std::string needle = c.needle;
    detail::ProbeFilter f =
        detail::choose_probes(reinterpret_cast<const uint8_t*>(needle.data()), needle.size());
    ASSERT_EQ(f.count, 2) << needle;
    EXPECT_EQ(static_cast<char>(f.byte[0]), c.byte1) << needle;
    EXPECT_EQ(static_cast<char>(f.byte[1]), c.byte2) << needle;
    EXPECT_NE(f.offset[0], f.offset[1]) << needle;
    EXPECT_EQ(needle[f.offset[0]], c.byte1) << needle;
    EXPECT_EQ(needle[f.offset[1]], c.byte2) << needle;
  }
}

}  // namespace
}  // namespace vesk_test
