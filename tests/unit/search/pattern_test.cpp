// Searching through the Pattern specialisations: a String searches a text as
// its own text does, step for step in both directions, on the String's own
// bytes; a character makes the character searcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "alloc/src/string/pattern.h"
#include "alloc/src/string/string.h"
#include "core/src/str/pattern/pattern.h"
#include "search_support.h"

namespace vesk_test {
namespace {

using vesk::alloc::string::String;
using vesk::core::str::pattern::Pattern;
using vesk::core::str::pattern::StrSearcher;

// Takes the searcher by value, so the caller's own stays at its start and can be walked again. The
// final 'D' step ends the loop and is not recorded.
std::vector<Step> forward_steps(StrSearcher s) {
  std::vector<Step> out;
  for (Step st = step_of(s.next()); st.kind != 'D'; st = step_of(s.next())) out.push_back(st);
  return out;
}

// Matches are kept in the order found, the last one in the text first, which is also the order
// naive_backward is compared in.
Matches backward_matches(StrSearcher s) {
  Matches out;
  for (auto m = s.next_match_back(); m.is_some(); m = s.next_match_back())
    out.emplace_back(m.value().start, m.value().end);
  return out;
}

TEST(StringPattern, SearchesLikeItsText) {
  const struct {
    const char* hay;
    const char* needle;
    bool contained;
  } cases[] = {
      {"aaab", "aab", true},      {"abababab", "abab", true},
      {"xabcabcd", "abcd", true}, {"h\xC3\xA9llo w\xC3\xB6rld \xC3\xB6", "\xC3\xB6", true},
      {"\xC3\xA9", "", true},     {"ab", "", true},
      {"abc", "abcd", false},     {"abc", "abc", true},
      {"", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.needle + "' in '" + c.hay + "'");
    const vesk::Str text(c.needle, std::strlen(c.needle));
    // Must outlive by_string, which points into its bytes.
    const String needle = String::from(text);
    ExactBuffer h(c.hay);
    StrSearcher by_string = Pattern<const String&>::into_searcher(needle, h.str());
    const StrSearcher by_text = Pattern<vesk::Str>::into_searcher(text, h.str());
    // The String's bytes, not a copy.
    EXPECT_EQ(by_string.needle().bytes(), needle.bytes());
    // Compares addresses, not contents: the searcher has to view the haystack in place.
    EXPECT_EQ(by_string.haystack().bytes(), h.data());
    EXPECT_EQ(forward_steps(by_string), forward_steps(by_text));
    EXPECT_EQ(backward_matches(by_string), backward_matches(by_text));
    // Two searchers that agree could still share a mistake, so the matches are also held against
    // the naive search.
    EXPECT_EQ(backward_matches(by_string), naive_backward(c.hay, c.needle));
    // Containment has its own entry point, checked against the table; an empty needle counts as
    // contained.
    EXPECT_EQ(Pattern<const String&>::is_contained_in(needle, h.str()), c.contained);
  }
}

TEST(CharPattern, MakesTheCharacterSearcher) {
  // The literal is split because the b would otherwise be read as another digit of the \xA9
  // escape. The bytes are a at 0, the two-byte character at 1..3, b at 3 and the character again
  // at 4..6.
  ExactBuffer h(
      "a\xC3\xA9"
      "b\xC3\xA9");
  auto s = Pattern<char32_t>::into_searcher(U'\u00E9', h.str());
  Matches found;
  for (auto m = s.next_match(); m.is_some(); m = s.next_match())
    found.emplace_back(m.value().start, m.value().end);
  EXPECT_EQ(found, (Matches{{1, 3}, {4, 6}}));
}

}  // namespace
}  // namespace vesk_test
