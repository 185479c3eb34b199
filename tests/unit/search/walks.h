// Walks: every way of walking a haystack with StrSearcher (matches and steps,
// forward and backward, mixed at random), each checked against the naive
// search.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/src/str/pattern/str_searcher.h"
#include "search_support.h"

namespace vesk_test {

// Runs one haystack and needle through six walks of StrSearcher and compares the match list each
// walk collects with the naive list for the same direction. check_all works out the two expected
// lists once. Each walk then builds its own buffers and searcher, so the walks share only the two
// strings and can run in any order. Mismatches are recorded without stopping, so one failing walk
// does not hide the others.
class Walks {
  using StrSearcher = vesk::core::str::pattern::StrSearcher;

 public:
  Walks(const std::string& hay, const std::string& needle) : hay_(hay), needle_(needle) {}

  // All the ways of walking agree with the naive search.
  void check_all() {
    // The trace is attached to failures inside the walks too. Haystacks over 200 bytes are shown
    // by length only.
    SCOPED_TRACE((hay_.size() <= 200 ? "haystack '" + hay_ + "'"
                                     : "haystack of " + std::to_string(hay_.size()) + " bytes") +
                 ", needle '" + needle_ + "'");
    const Matches fw = naive_forward(hay_, needle_);
    // Needed separately because overlapping occurrences make the directions differ: "aa" in "aaa"
    // is 0 to 2 from the front but 1 to 3 from the back.
    const Matches bw = naive_backward(hay_, needle_);
    EXPECT_EQ(forward_matches(), fw);
    EXPECT_EQ(backward_matches(), bw);
    EXPECT_EQ(forward_steps(), fw);
    EXPECT_EQ(backward_steps(), bw);
    EXPECT_EQ(mixed_forward(), fw);
    EXPECT_EQ(mixed_backward(), bw);
  }

 private:
  // next_match until none.
  Matches forward_matches() {
    ExactBuffer h(hay_), n(needle_);
    StrSearcher s(h.str(), n.str());
    Matches out;
    for (;;) {
      auto m = s.next_match();
      if (m.is_none()) break;
      out.emplace_back(m.value().start, m.value().end);
    }
    // An exhausted searcher must keep answering none.
    EXPECT_TRUE(s.next_match().is_none());
    return out;
  }

  Matches backward_matches() {
    ExactBuffer h(hay_), n(needle_);
    StrSearcher s(h.str(), n.str());
    Matches out;
    for (;;) {
      auto m = s.next_match_back();
      if (m.is_none()) break;
      out.emplace_back(m.value().start, m.value().end);
    }
    EXPECT_TRUE(s.next_match_back().is_none());
    return out;
  }

  // next until Done: the steps tile the haystack from 0 to its end on
  // character boundaries, and no reject is empty.
  Matches forward_steps() {
    ExactBuffer h(hay_), n(needle_);
    StrSearcher s(h.str(), n.str());
    Matches out;
    size_t at = 0;
    for (;;) {
      Step st = step_of(s.next());
      if (st.kind == 'D') break;
      EXPECT_EQ(st.a, at) << st;
      EXPECT_TRUE(is_boundary(hay_, st.a) && is_boundary(hay_, st.b)) << st;
      EXPECT_LE(st.a, st.b) << st;
      if (st.kind == 'R')
        EXPECT_LT(st.a, st.b) << st;
      else
        out.emplace_back(st.a, st.b);
      at = st.b;
      // Stops a searcher that repeats matches forever. An empty needle in "abc" matches at 0, 1, 2
      // and 3, and those four stay within the limit of five.
      if (out.size() > hay_.size() + 2) break;
    }
    EXPECT_EQ(at, hay_.size());
    EXPECT_EQ(step_of(s.next()), (Step{'D', 0, 0}));
    return out;
  }

  // Mirror of forward_steps: each step must end where the previous one started, down to 0.
  Matches backward_steps() {
    ExactBuffer h(hay_), n(needle_);
    StrSearcher s(h.str(), n.str());
    Matches out;
    size_t at = hay_.size();
    for (;;) {
      Step st = step_of(s.next_back());
      if (st.kind == 'D') break;
      EXPECT_EQ(st.b, at) << st;
      EXPECT_TRUE(is_boundary(hay_, st.a) && is_boundary(hay_, st.b)) << st;
      if (st.kind == 'M') out.emplace_back(st.a, st.b);
      at = st.a;
      if (out.size() > hay_.size() + 2) break;
    }
    EXPECT_EQ(at, 0u);
    return out;
  }

  // Steps, matches and rejects interleaved at random.
  Matches mixed_forward() {
    ExactBuffer h(hay_), n(needle_);
    StrSearcher s(h.str(), n.str());
    // Seeded from the lengths alone, so a failing case replays the same choices.
    std::mt19937 rng(static_cast<unsigned>(hay_.size() * 31 + needle_.size()));
    Matches out;
    for (size_t guard = 0; guard < 4 * hay_.size() + 8; ++guard) {
      int how = static_cast<int>(rng() % 3);
      if (how == 0) {
        Step st = step_of(s.next());
        if (st.kind == 'D') break;
        if (st.kind == 'M') out.emplace_back(st.a, st.b);
      } else if (how == 1) {
        auto m = s.next_match();
        if (m.is_none()) break;
        out.emplace_back(m.value().start, m.value().end);
      } else {
        // A reject skips the matches before it; note them through a copy.
        StrSearcher probe = s;
        // The copy must be taken before this call moves s.
        auto r = s.next_reject();
        for (;;) {
          auto m = probe.next_match();
          // Matches ending by the reject's start were skipped by s; later ones are still ahead of
          // it. In "ababcab" with needle "ab" and a reject starting at 4, 0 to 2 and 2 to 4 are
          // noted, while 5 to 7 is left for s.
          if (m.is_none() || (r.is_some() && m.value().end > r.value().start)) break;
          out.emplace_back(m.value().start, m.value().end);
        }
        // Checked only after the probe has gathered the remaining matches.
        if (r.is_none()) break;
      }
    }
    return out;
  }

  Matches mixed_backward() {
    ExactBuffer h(hay_), n(needle_);
    StrSearcher s(h.str(), n.str());
    std::mt19937 rng(static_cast<unsigned>(hay_.size() * 17 + needle_.size()));
    Matches out;
    for (size_t guard = 0; guard < 4 * hay_.size() + 8; ++guard) {
      if (rng() % 2 == 0) {
        Step st = step_of(s.next_back());
        if (st.kind == 'D') break;
        if (st.kind == 'M') out.emplace_back(st.a, st.b);
      } else {
        auto m = s.next_match_back();
        if (m.is_none()) break;
        out.emplace_back(m.value().start, m.value().end);
      }
    }
    return out;
  }

  std::string hay_;
  std::string needle_;
};

}  // namespace vesk_test
