// Case mapping of single characters: the special cases that map to several
// characters or differ between title and upper case, the ASCII and Latin-1
// shortcuts and their first table entries, both planes with tables, the
// planes without, and the iterator over a mapping.
#include <gtest/gtest.h>

#include <vector>

#include "core/src/char/case_mapping.h"
#include "core/src/unicode/conversions.h"

namespace vesk_test {
namespace {

using vesk::core::char_::CaseMappingIter;
using vesk::core::char_::to_lowercase;
using vesk::core::char_::to_titlecase;
using vesk::core::char_::to_uppercase;

// Maps single characters to lower, upper and title case and compares the results with fixed
// answers. `collect` drains a mapping iterator into a string; it takes the iterator by value, so
// the caller's own keeps its position. Two tables of cases go through it, while a further test
// looks beneath the iterators at the fixed three-slot arrays that the conversions return. The last
// test drives the iterator directly from both ends and checks what is left after each step.
std::u32string collect(CaseMappingIter it) {
  std::u32string s;
  for (auto c = it.next(); c.is_some(); c = it.next()) s += c.value();
  return s;
}

TEST(CharCase, MappingsOfOneToThreeCharacters) {
  // The three results are independent of each other: ß stays as it is in lower case, becomes SS in
  // upper case and Ss in title case. Lower-casing can grow too, as U+0130 turns into i and a
  // combining dot.
  const struct {
    char32_t c;
    std::u32string lower, upper, title;
  } cases[] = {
      {U'ß', U"ß", U"SS", U"Ss"},
      {U'ﬁ', U"ﬁ", U"FI", U"Fi"},
      {U'\u0130', U"i\u0307", U"\u0130", U"\u0130"},
      {U'ǆ', U"ǆ", U"Ǆ", U"ǅ"},
      {U'ǅ', U"ǆ", U"Ǆ", U"ǅ"},
      {U'Ǆ', U"ǆ", U"Ǆ", U"ǅ"},
      {U'\u0149', U"\u0149", U"\u02BCN", U"\u02BCN"},                        // ŉ
      {U'\u0390', U"\u0390", U"\u0399\u0308\u0301", U"\u0399\u0308\u0301"},  // ΐ
      {U'\u1F80', U"\u1F80", U"\u1F08\u0399", U"\u1F88"},                    // ᾀ: title is one character
      {U'\u1F88', U"\u1F80", U"\u1F08\u0399", U"\u1F88"},
      {U'\u03A3', U"\u03C3", U"\u03A3", U"\u03A3"},  // the lone sigma: σ
      {U'\u03C2', U"\u03C2", U"\u03A3", U"\u03A3"},
  };
  for (const auto& t : cases) {
    // The cast prints the code point as a number, since C++20 streams have no output for char32_t.
    EXPECT_EQ(collect(to_lowercase(t.c)), t.lower) << static_cast<uint32_t>(t.c);
    EXPECT_EQ(collect(to_uppercase(t.c)), t.upper) << static_cast<uint32_t>(t.c);
    EXPECT_EQ(collect(to_titlecase(t.c)), t.title) << static_cast<uint32_t>(t.c);
  }
}

// The single-character mappings at the edges of the shortcuts, range entries
// with and without the every-other flag, deltas that wrap modulo 2^16, and
// plane 1.
TEST(CharCase, SingleCharacterMappings) {
  const struct {
    char32_t c, lower, upper;
  } cases[] = {
      {U'@', U'@', U'@'},          {U'A', U'a', U'A'},          {U'Z', U'z', U'Z'},
      {U'[', U'[', U'['},          {U'`', U'`', U'`'},          {U'a', U'a', U'A'},
      {U'z', U'z', U'Z'},          {U'{', U'{', U'{'},          {0xB4, 0xB4, 0xB4},
      {0xB5, 0xB5, 0x39C},         {0xBF, 0xBF, 0xBF},          {0xC0, 0xE0, 0xC0},
      {0xD7, 0xD7, 0xD7},          {0xDE, 0xFE, 0xDE},          {0xE0, 0xE0, 0xC0},
      {0xF7, 0xF7, 0xF7},          {0xFF, 0xFF, 0x178},         {0x178, 0xFF, 0x178},
      {0x100, 0x101, 0x100},       {0x101, 0x101, 0x100},       {0x12F, 0x12F, 0x12E},
      {0x131, 0x131, U'I'},        {0x1E9E, 0xDF, 0x1E9E},      {0x2C2F, 0x2C5F, 0x2C2F},
      {0xA7C0, 0xA7C1, 0xA7C0},    {0x10400, 0x10428, 0x10400}, {0x10428, 0x10428, 0x10400},
      {0x1E900, 0x1E922, 0x1E900}, {0x1E943, 0x1E943, 0x1E921}, {0x1F600, 0x1F600, 0x1F600},
  };
  for (const auto& t : cases) {
    // The unary plus promotes the character to an integer so that it prints in hexadecimal.
    EXPECT_EQ(collect(to_lowercase(t.c)), std::u32string(1, t.lower)) << std::hex << +t.c;
    EXPECT_EQ(collect(to_uppercase(t.c)), std::u32string(1, t.upper)) << std::hex << +t.c;
  }
}

TEST(CharCase, NothingChangesAbovePlaneOne) {
  // U+1FFFF is the last code point of plane 1 and U+20000 the first beyond it; U+10FFFF ends the
  // code space.
  for (char32_t c : {char32_t{0x1FFFF}, char32_t{0x20000}, char32_t{0x33479}, char32_t{0xE0041},
                     char32_t{0xE0100}, char32_t{0xF0000}, char32_t{0x10FFFF}}) {
    EXPECT_EQ(collect(to_lowercase(c)), std::u32string(1, c));
    EXPECT_EQ(collect(to_uppercase(c)), std::u32string(1, c));
    EXPECT_EQ(collect(to_titlecase(c)), std::u32string(1, c));
  }
}

TEST(CharCase, ConversionsReturnThreeSlots) {
  using vesk::core::unicode::unicode_data::conversions::CaseMapping;
  namespace conv = vesk::core::unicode::unicode_data::conversions;
  // Unused slots at the end are zero.
  EXPECT_EQ(conv::to_upper(U'ß'), (CaseMapping{{U'S', U'S', 0}}));
  EXPECT_EQ(conv::to_upper(0x390), (CaseMapping{{0x399, 0x308, 0x301}}));
  EXPECT_EQ(conv::to_lower(U'A'), (CaseMapping{{U'a', 0, 0}}));
  // The result for U+0000 is all zeros, so the length of a mapping cannot be found by counting
  // non-zero slots alone: the first slot counts whatever it holds.
  EXPECT_EQ(conv::to_lower(0), (CaseMapping{{0, 0, 0}}));
  EXPECT_EQ(conv::to_title(U'ǆ'), (CaseMapping{{U'ǅ', 0, 0}}));
  EXPECT_EQ(conv::to_title(U'ß'), (CaseMapping{{U'S', U's', 0}}));
}

TEST(CaseMappingIter, ForwardBackwardCountSkipLast) {
  CaseMappingIter it = to_uppercase(0x390);  // Ι ̈ ́
  // count and last only look; all three characters are still there for the calls that follow.
  EXPECT_EQ(it.count(), 3u);
  EXPECT_EQ(it.last(), vesk::Some(char32_t{0x301}));
  EXPECT_EQ(it.next_back(), vesk::Some(char32_t{0x301}));
  EXPECT_EQ(it.next(), vesk::Some(char32_t{0x399}));
  // One character was taken from each end, so only the middle one remains, and whichever end asks
  // first gets it.
  EXPECT_EQ(it.count(), 1u);
  EXPECT_EQ(it.last(), vesk::Some(char32_t{0x308}));
  EXPECT_EQ(it.next_back(), vesk::Some(char32_t{0x308}));
  // Once empty, the iterator keeps answering None from both ends.
  EXPECT_EQ(it.next(), vesk::Option<char32_t>(vesk::None));
  EXPECT_EQ(it.next_back(), vesk::Option<char32_t>(vesk::None));
  EXPECT_EQ(it.last(), vesk::Option<char32_t>(vesk::None));
  EXPECT_EQ(it.count(), 0u);

  // A mapping of U+0000 is one character, not none.
  CaseMappingIter nul = to_lowercase(0);
  EXPECT_EQ(nul.count(), 1u);
  EXPECT_EQ(nul.next(), vesk::Some(char32_t{0}));

  // Skipping more than is left gives an empty iterator; the largest size_t checks that the
  // position is clamped and does not wrap round.
  const struct {
    size_t n;
    std::u32string rest;
  } skips[] = {{0, U"SS"}, {1, U"S"}, {2, U""}, {3, U""}, {size_t(-1), U""}};
  for (const auto& s : skips) {
    CaseMappingIter sharp = to_uppercase(U'ß');
    EXPECT_EQ(collect(sharp.skip(s.n)), s.rest) << s.n;
    EXPECT_EQ(sharp.count(), 2u) << "skip leaves the original";
  }

  CaseMappingIter three = to_uppercase(0x390);
  // nth(1) drops the first character and consumes the second, so next continues with the third.
  EXPECT_EQ(three.nth(1), vesk::Some(char32_t{0x308}));
  EXPECT_EQ(three.next(), vesk::Some(char32_t{0x301}));
  EXPECT_EQ(three.nth(0), vesk::Option<char32_t>(vesk::None));

  // Backward iteration alone yields the mapping reversed.
  CaseMappingIter back = to_uppercase(0x390);
  std::u32string reversed;
  for (auto c = back.next_back(); c.is_some(); c = back.next_back()) reversed += c.value();
  EXPECT_EQ(reversed, U"\u0301\u0308\u0399");
}

}  // namespace
}  // namespace vesk_test
