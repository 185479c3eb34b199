// The probe filter choosing new probes from the haystack it meets. Where the
// first probes keep missing (a four-letter alphabet, text in a script of a few
// letters, where every byte of the needle is common), the searcher counts the
// bytes ahead and takes the rarest ones there; the matches stay exactly the
// naive search's, right at the switch, just after it, long after it and at
// the end, in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/src/str/pattern/probe_filter.h"
#include "core/src/str/pattern/sample_filter.h"
#include "core/src/str/pattern/str_searcher.h"
#include "search_support.h"
#include "walks.h"

namespace vesk_test {
namespace {

using vesk::core::str::pattern::StrSearcher;
namespace detail = vesk::core::str::pattern::detail;

const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The letters of a kind of haystack, all of the same length. Scripts come as
// words of 1 to 9 letters between spaces.
struct Alphabet {
  const char* name;
  std::vector<std::string> letters;
};

std::vector<std::string> letters_of(const std::string& utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    size_t w = (static_cast<unsigned char>(utf8[i]) & 0xE0) == 0xC0 ? 2 : 1;
    out.push_back(utf8.substr(i, w));
    i += w;
  }
  return out;
}

const Alphabet kDna{"dna", {"A", "C", "G", "T"}};
const Alphabet kCyrillic{"cyrillic", letters_of("оеа")};
const Alphabet kGreek{"greek", letters_of("αοι")};

bool is_script(const Alphabet& a) { return a.letters[0].size() > 1; }

std::string text(const Alphabet& a, std::mt19937& rng, size_t len) {
  std::string s;
  while (s.size() < len) {
    size_t word = is_script(a) ? 1 + rng() % 9 : 1;
    for (size_t k = 0; k < word; ++k) s += a.letters[rng() % a.letters.size()];
    if (is_script(a)) s += ' ';
  }
  return s;
}

// The first position from `at` where n bytes can be replaced without cutting
// a character.
size_t boundary_from(const std::string& s, size_t at, size_t n) {
  while (!is_boundary(s, at) || !is_boundary(s, at + n)) ++at;
  return at;
}

// Replaces a letter in s[from..to) (failing that, the first one from `lo`)
// with another one.
void change_letter(std::string& s, size_t lo, size_t from, size_t to, const Alphabet& a, std::mt19937& rng) {
  const size_t w = a.letters[0].size();
  for (size_t start : {from, lo}) {
    for (size_t i = start; i + w <= to; ++i) {
      auto it = std::find(a.letters.begin(), a.letters.end(), s.substr(i, w));
      if (!is_boundary(s, i) || it == a.letters.end()) continue;
      size_t k = static_cast<size_t>(it - a.letters.begin());
      s.replace(i, w, a.letters[(k + 1 + rng() % (a.letters.size() - 1)) % a.letters.size()]);
      return;
    }
  }
  FAIL() << "no letter in bytes " << lo << ".." << to;
}

// Edits the haystack until the needle does not occur in it.
void remove_needle(std::string& hay, const std::string& needle, const Alphabet& a, std::mt19937& rng) {
  const size_t n = needle.size();
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at > n ? at - n : 0))
    change_letter(hay, at, at + n / 2, at + n, a, rng);
}

struct Region {
  std::string hay;
  std::string needle;
};

// A haystack of about `len` bytes without the needle, which was cut from text
// of the same kind.
Region region_without_needle(const Alphabet& a, size_t n, size_t len, std::mt19937& rng) {
  Region r{text(a, rng, len), ""};
  size_t p = boundary_from(r.hay, rng() % (len / 2), n);
  r.needle = r.hay.substr(p, n);
  remove_needle(r.hay, r.needle, a, rng);
  return r;
}

TEST(Refilter, TakesTheHaystacksRareBytes) {
  std::mt19937 rng(1);
  // Four bases: four probes, one per letter.
  {
    const std::string hay = text(kDna, rng, 4096);
    const std::string needle = text(kDna, rng, 16);
    detail::ProbeFilter f = detail::choose_probes(bytes_of(needle), needle.size());
    detail::ScanBudget budget;
    budget.windows = 64;
    budget.misses = detail::REFILTER_MISSES;
    detail::refilter(f, bytes_of(needle), needle.size(), bytes_of(hay), hay.size(), budget);
    ASSERT_EQ(f.count, 4);
    std::string probed;
    for (size_t k = 0; k < f.count; ++k) {
      EXPECT_EQ(static_cast<uint8_t>(needle[f.offset[k]]), f.byte[k]);
      probed += static_cast<char>(f.byte[k]);
    }
    std::sort(probed.begin(), probed.end());
    EXPECT_EQ(probed, "ACGT");
  }
  // Cyrillic: the rarest continuation bytes, never a lead byte.
  {
    const Alphabet full{"cyrillic", letters_of("оеаинтсрвлкмдпуяыьгзбчйхжшюцщэф")};
    std::string hay;
    while (hay.size() < 4096) {
      // The letters in order of frequency: each twice as common as the next.
      size_t k = 0;
      while (k + 1 < full.letters.size() && rng() % 2) ++k;
      hay += full.letters[k];
      if (rng() % 6 == 0) hay += ' ';
    }
    const std::string needle = "ол щон";  // щ is the rarest
    detail::ProbeFilter f = detail::choose_probes(bytes_of(needle), needle.size());
    detail::ScanBudget budget;
    budget.windows = 64;
    budget.misses = detail::REFILTER_MISSES;
    detail::refilter(f, bytes_of(needle), needle.size(), bytes_of(hay), hay.size(), budget);
    ASSERT_GE(f.count, 2);
    EXPECT_EQ(f.offset[0], needle.find("щ") + 1);
    for (size_t k = 0; k < f.count; ++k) EXPECT_LT(f.byte[k], 0xC0) << "probe " << k;
  }
}

TEST(Refilter, KeepsProbesThatTheNewOnesWouldNotBeat) {
  // In a haystack of 'a' with a few 'b', the needle's 'b' is the one probe
  // worth having, and the first probes have it already: nothing better exists.
  std::string hay(4096, 'a');
  for (size_t i = 0; i < hay.size(); i += 37) hay[i] = 'b';
  const std::string needle = "aaaaaaab";
  const detail::ProbeFilter first = detail::choose_probes(bytes_of(needle), needle.size());
  detail::ProbeFilter f = first;
  detail::ScanBudget budget;
  budget.windows = 1000;
  budget.misses = detail::REFILTER_MISSES;
  detail::refilter(f, bytes_of(needle), needle.size(), bytes_of(hay), hay.size(), budget);
  EXPECT_EQ(f.count, first.count);
  EXPECT_TRUE(std::equal(f.offset, f.offset + f.count, first.offset));
  EXPECT_EQ(budget.refilters, 1);
  EXPECT_EQ(budget.hold, detail::REFILTER_HOLD);
  EXPECT_EQ(budget.windows, 0u);
  EXPECT_EQ(budget.misses, 0u);
  // The next choice waits twice as long.
  budget.misses = detail::REFILTER_MISSES;
  detail::refilter(f, bytes_of(needle), needle.size(), bytes_of(hay), hay.size(), budget);
  EXPECT_EQ(budget.hold, 2 * detail::REFILTER_HOLD);
}

// The scans stop at the miss that completes a run and go on right after it:
// with probes on the needle's "TT", the window before a match (forward) or
// after it (backward) passes them and misses.
TEST(Refilter, ScanStopsAtTheMissThatAsks) {
  const std::string needle = "ACGTTTGA";
  std::string hay = std::string(100, 'C') + needle + std::string(5000, 'C') + needle + std::string(100, 'C');
  const size_t first = 100;
  const size_t second = hay.size() - 100 - needle.size();
  ExactBuffer h(hay), nd(needle);
  auto filter_at = [&](size_t offset) {
    detail::ProbeFilter f = detail::choose_probes(nd.data(), nd.size());
    f.offset[0] = offset;
    f.offset[1] = offset + 1;
    f.byte[0] = f.byte[1] = 'T';
    return f;
  };
  auto one_miss_left = [] {
    detail::ScanBudget b;
    b.misses = detail::REFILTER_MISSES - 1;
    return b;
  };

  detail::ProbeFilter f = filter_at(4);
  detail::ScanBudget budget = one_miss_left();
  detail::Scan s = detail::scan_forward(f, h.data(), h.size(), nd.data(), nd.size(), 0, budget);
  EXPECT_EQ(s.end, detail::ScanEnd::Refilter);
  EXPECT_EQ(s.position, first);
  EXPECT_EQ(budget.misses, detail::REFILTER_MISSES);
  s = detail::scan_forward(f, h.data(), h.size(), nd.data(), nd.size(), s.position, budget);
  EXPECT_EQ(s.end, detail::ScanEnd::Found);
  EXPECT_EQ(s.position, first);

  f = filter_at(3);
  budget = one_miss_left();
  s = detail::scan_backward(f, h.data(), h.size(), nd.data(), nd.size(), budget);
  EXPECT_EQ(s.end, detail::ScanEnd::Refilter);
  EXPECT_EQ(s.position, second + needle.size());
  s = detail::scan_backward(f, h.data(), s.position, nd.data(), nd.size(), budget);
  EXPECT_EQ(s.end, detail::ScanEnd::Found);
  EXPECT_EQ(s.position, second);

  // Without enough haystack left to count, the run only starts again.
  f = filter_at(4);
  budget = one_miss_left();
  s = detail::scan_forward(f, h.data(), first + 4000, nd.data(), nd.size(), 0, budget);
  EXPECT_EQ(s.end, detail::ScanEnd::Found);
  EXPECT_EQ(budget.misses, 0u);
}

// Where the forward (backward) search first chooses new probes: the position
// it goes on from (the end it goes on with), or npos. Long needles are
// searched by sampling first, which may skip the windows that would miss.
size_t forward_switch(const Region& r) {
  const size_t n = r.needle.size();
  detail::ProbeFilter f = detail::choose_probes(bytes_of(r.needle), n);
  detail::ScanBudget budget;
  const uint8_t* h = bytes_of(r.hay);
  detail::Scan s = n >= detail::SAMPLE_MIN_NEEDLE
                       ? detail::sample_forward(f, h, r.hay.size(), bytes_of(r.needle), n, 0, budget)
                       : detail::scan_forward(f, h, r.hay.size(), bytes_of(r.needle), n, 0, budget);
  return s.end == detail::ScanEnd::Refilter ? s.position : std::string::npos;
}

size_t backward_switch(const Region& r) {
  const size_t n = r.needle.size();
  detail::ProbeFilter f = detail::choose_probes(bytes_of(r.needle), n);
  detail::ScanBudget budget;
  detail::Scan s = detail::scan_backward(f, bytes_of(r.hay), r.hay.size(), bytes_of(r.needle), n, budget);
  return s.end == detail::ScanEnd::Refilter ? s.position : std::string::npos;
}

TEST(Refilter, MatchesAroundTheSwitch) {
  std::mt19937 rng(2);
  for (const Alphabet* a : {&kDna, &kCyrillic, &kGreek}) {
    for (size_t n : {8u, 16u, 32u, 64u, 128u, 300u}) {
      SCOPED_TRACE(std::string(a->name) + ", needle of " + std::to_string(n) + " bytes");
      const Region base = region_without_needle(*a, n, 12000 + 100 * n, rng);
      const size_t fw = forward_switch(base);
      const size_t bw = backward_switch(base);
      if (n < detail::SAMPLE_MIN_NEEDLE) {
        EXPECT_NE(fw, std::string::npos);
      }
      ASSERT_NE(bw, std::string::npos);
      {
        ExactBuffer h(base.hay), nd(base.needle);
        StrSearcher s(h.str(), nd.str());
        EXPECT_TRUE(s.next_match().is_none());
        EXPECT_EQ(s.refilters(), fw == std::string::npos ? 0u : 1u);
        EXPECT_TRUE(s.filter_in_use());
        StrSearcher back(h.str(), nd.str());
        EXPECT_TRUE(back.next_match_back().is_none());
        EXPECT_EQ(back.refilters(), 1u);
      }
      const size_t len = base.hay.size();
      // The needle planted at every window start from n bytes before each
      // switch to n bytes after it (a copy moves the switch a little, as it
      // changes the windows before it): the first match forward, the last
      // one backward.
      for (size_t at = fw - std::min(fw, n + 2); fw != std::string::npos && at <= fw + n + 2; ++at) {
        if (!is_boundary(base.hay, at) || !is_boundary(base.hay, at + n)) continue;
        std::string hay = base.hay;
        hay.replace(at, n, base.needle);
        ExactBuffer h(hay), nd(base.needle);
        auto m = StrSearcher(h.str(), nd.str()).next_match();
        ASSERT_TRUE(m.is_some()) << "at " << at;
        EXPECT_EQ(m.value().start, hay.find(base.needle)) << "at " << at;
      }
      for (size_t end = bw - n - 2; end <= std::min(len, bw + n + 2); ++end) {
        const size_t at = end - n;
        if (!is_boundary(base.hay, at) || !is_boundary(base.hay, end)) continue;
        std::string hay = base.hay;
        hay.replace(at, n, base.needle);
        ExactBuffer h(hay), nd(base.needle);
        auto m = StrSearcher(h.str(), nd.str()).next_match_back();
        ASSERT_TRUE(m.is_some()) << "ending at " << end;
        EXPECT_EQ(m.value().start, hay.rfind(base.needle)) << "ending at " << end;
      }
      if (HasFailure()) return;
      // Every walk, with copies right at the switches, after them, at the
      // ends; one at a time, then all at once.
      std::string all = base.hay;
      std::vector<size_t> starts = {bw - n, 0, len - n};
      if (fw != std::string::npos) starts.insert(starts.end(), {fw, fw + 2 * n + 1});
      for (size_t start : starts) {
        size_t at = boundary_from(base.hay, std::min(start, len - n - 8), n);
        std::string hay = base.hay;
        hay.replace(at, n, base.needle);
        all.replace(at, n, base.needle);
        Walks(hay, base.needle).check_all();
      }
      Walks(all, base.needle).check_all();
      if (HasFailure()) return;
    }
  }
}

// Text whose statistics change: bases, then words of five Cyrillic letters,
// then bases again, each part longer than the wait between choices. The
// needle mixes both, so that the probes chosen in one part keep missing in
// the next, and the searcher chooses again each time.
TEST(Refilter, ChoosesAgainWhereTheTextChanges) {
  std::mt19937 rng(3);
  const std::string needle = text(kDna, rng, 12) + "оеа" + text(kDna, rng, 8);
  ASSERT_LT(needle.size(), detail::SAMPLE_MIN_COMMON);
  std::string hay = text(kDna, rng, 20000);
  hay += text(kCyrillic, rng, detail::REFILTER_HOLD + 10000);
  hay += text(kDna, rng, 2 * detail::REFILTER_HOLD + 10000);
  hay += text(kCyrillic, rng, 20000);
  const size_t n = needle.size();
  for (size_t at : {hay.size() / 3, hay.size() / 2, hay.size() - n - 100})
    hay.replace(boundary_from(hay, at, n), n, needle);
  hay += needle;

  Walks(hay, needle).check_all();
  ExactBuffer h(hay), nd(needle);
  StrSearcher fw(h.str(), nd.str());
  while (fw.next_match().is_some()) {
  }
  EXPECT_GE(fw.refilters(), 2u);
  EXPECT_TRUE(fw.filter_in_use());
  StrSearcher bw(h.str(), nd.str());
  while (bw.next_match_back().is_some()) {
  }
  EXPECT_GE(bw.refilters(), 2u);
}

// A period-4 haystack and a needle that follows the period but for one
// letter, which the probes do not take: a quarter of the windows pass them,
// before and after the new choice, and the filter gives up for the two-way
// search, with the same matches.
TEST(Refilter, GivesUpWhereTheNewProbesMissToo) {
  std::string needle;
  for (int i = 0; i < 8; ++i) needle += "abcd";
  needle[13] = 'a';
  std::string hay;
  for (int i = 0; i < 5000; ++i) hay += "abcd";
  hay.replace(9000, needle.size(), needle);
  hay += needle;
  // The probes chosen from the counts line up with the period.
  detail::ProbeFilter f = detail::choose_probes(bytes_of(needle), needle.size());
  detail::ScanBudget budget;
  budget.windows = 64;
  budget.misses = detail::REFILTER_MISSES;
  detail::refilter(f, bytes_of(needle), needle.size(), bytes_of(hay), hay.size(), budget);
  for (size_t k = 0; k < f.count; ++k) ASSERT_NE(f.offset[k], 13u);

  Walks(hay, needle).check_all();
  ExactBuffer h(hay), nd(needle);
  StrSearcher fw(h.str(), nd.str());
  Matches found;
  for (auto m = fw.next_match(); m.is_some(); m = fw.next_match())
    found.emplace_back(m.value().start, m.value().end);
  EXPECT_EQ(found, naive_forward(hay, needle));
  EXPECT_EQ(fw.refilters(), 1u);
  EXPECT_FALSE(fw.filter_in_use());
}

}  // namespace
}  // namespace vesk_test
