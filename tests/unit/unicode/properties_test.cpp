// Character properties at the points where the shortcuts hand over to the
// tables, where tables end, and the cases debug escaping and trimming rely on;
// and the table sizes of the Unicode 17.0 data, which regenerating from other
// data would change.
#include <gtest/gtest.h>

#include "core/src/char/properties.h"
#include "core/src/unicode/printable.h"
#include "core/src/unicode/unicode_data.h"
#include "core/src/unicode/white_space.h"

namespace vesk_test {
namespace {

namespace ud = vesk::core::unicode::unicode_data;
using vesk::core::char_::is_whitespace;
using vesk::core::unicode::printable::is_printable;

// Asks for character properties on either side of the points where the answer changes. Some checks
// go through the character functions, which cover ASCII, and others go straight to the tables,
// which answer false for ASCII letters, so the same letter can give different results at the two
// levels. The last test pins the sizes of the generated tables, so new data needs its expected
// numbers changed along with it.
TEST(UnicodeProperties, WhiteSpace) {
  // U+200B, U+2060 and U+FEFF have no width but are not white space in Unicode, and neither is
  // U+180E.
  const struct {
    char32_t c;
    bool white;
  } cases[] = {
      {0x08, false},
      {0x09, true},
      {0x0D, true},
      {0x0E, false},
      {0x20, true},
      {0x84, false},
      {0x85, true},
      {0xA0, true},
      {0xA1, false},
      {0x1680, true},
      {0x1681, false},
      {0x180E, false},
      {0x1FFF, false},
      {0x2000, true},
      {0x200A, true},
      {0x200B, false},
      {0x2028, true},
      {0x2029, true},
      {0x202F, true},
      {0x205F, true},
      {0x2060, false},
      {0x3000, true},
      {0x3001, false},
      {0xFEFF, false},
      // Low bytes the map marks, in blocks the map does not cover.
      {0x0185, false},
      {0x2185, false},
      {0x3085, false},
      {0x0100, false},
  };
  for (const auto& t : cases) EXPECT_EQ(is_whitespace(t.c), t.white) << std::hex << +t.c;
  // An entry is more than a yes or no: 0x85 holds 1 and 0x0A holds 2. The lookup must weigh the
  // block as well as the low byte, or U+0185 would pass as U+0085 does.
  EXPECT_EQ(ud::white_space::WHITESPACE_MAP[0x85], 1);
  EXPECT_EQ(ud::white_space::WHITESPACE_MAP[0x0A], 2);
}

TEST(UnicodeProperties, Printable) {
  // Of the spaces here only U+0020 counts as printable; U+00A0 and U+2028 do not. Surrogates,
  // private use and unassigned code points such as U+0378 are not printable either.
  const struct {
    char32_t c;
    bool printable;
  } cases[] = {
      {0x00, false},     {0x1F, false},    {0x20, true},     {0x7E, true},     {0x7F, false},
      {0x9F, false},     {0xA0, false},    {0xA1, true},     {0xAD, false},    {0x300, true},
      {0x378, false},    {0x2028, false},  {0xD800, false},  {0xE000, false},  {0xFFFD, true},
      {0xFFFF, false},   {0x10000, true},  {0x1F600, true},  {0x1FFFF, false}, {0x20000, true},
      {0x2A6DF, true},   {0x2A6E0, false}, {0x2A6FF, false}, {0x2A700, true},  {0x33479, true},
      {0x3347A, false},  {0xE0001, false}, {0xE0100, true},  {0xE01EF, true},  {0xE01F0, false},
      {0x10FFFF, false},
  };
  for (const auto& t : cases) EXPECT_EQ(is_printable(t.c), t.printable) << std::hex << +t.c;
}

TEST(UnicodeProperties, GraphemeExtendStartsAtCombiningGrave) {
  // U+0300 is printable as well, so is_printable alone cannot tell that a mark would attach to the
  // character before it; the same goes for U+E0100.
  EXPECT_TRUE(vesk::core::char_::is_grapheme_extended(0x300));
  EXPECT_TRUE(vesk::core::char_::is_grapheme_extended(0x36F));
  EXPECT_FALSE(vesk::core::char_::is_grapheme_extended(0x2FF));
  EXPECT_FALSE(vesk::core::char_::is_grapheme_extended(U'a'));
  EXPECT_TRUE(vesk::core::char_::is_grapheme_extended(0x200C));  // zero-width non-joiner
  EXPECT_TRUE(vesk::core::char_::is_grapheme_extended(0xE0100));
}

TEST(UnicodeProperties, BitsetsEndWithTheirChunkMaps) {
  // Lowercase ends in Adlam; the map runs to U+1EBFF. Uppercase ends with the
  // negative squared letters; the map runs to U+1F3FF.
  EXPECT_TRUE(ud::lowercase::lookup(0xAA));
  EXPECT_FALSE(ud::lowercase::lookup(0xA9));
  EXPECT_TRUE(ud::lowercase::lookup(0x1E943));
  EXPECT_FALSE(ud::lowercase::lookup(0x1EBFF));
  // The first code point past the map must give false without reading beyond the array.
  EXPECT_FALSE(ud::lowercase::lookup(0x1EC00));
  EXPECT_FALSE(ud::lowercase::lookup(0x10FFFF));
  EXPECT_TRUE(ud::uppercase::lookup(0xC0));
  EXPECT_FALSE(ud::uppercase::lookup(0xBF));
  EXPECT_TRUE(ud::uppercase::lookup(0x1F189));
  EXPECT_FALSE(ud::uppercase::lookup(0x1F3FF));
  EXPECT_FALSE(ud::uppercase::lookup(0x1F400));
  // ASCII is the caller's.
  EXPECT_FALSE(ud::lowercase::lookup(U'a'));
  EXPECT_FALSE(ud::uppercase::lookup(U'A'));
  // These two answer for ASCII, where the bare lookups above say false.
  EXPECT_TRUE(vesk::core::char_::is_lowercase(U'a'));
  EXPECT_TRUE(vesk::core::char_::is_uppercase(U'A'));
}

TEST(UnicodeProperties, TableSizesOfUnicode17) {
  // A row has 16 indices and each index stands for a 64-bit word, so one map byte covers 1024 code
  // points: 123 * 1024 = 0x1EC00, the first code point past the lowercase map, and 125 * 1024 =
  // 0x1F400 for uppercase.
  EXPECT_EQ(sizeof ud::lowercase::BITSET_CHUNKS_MAP, 123u);
  // sizeof binds tighter than the division, so this is bytes over bytes per row; the divisors 8, 2
  // and 4 below likewise turn bytes into entries.
  EXPECT_EQ(sizeof ud::lowercase::BITSET_INDEX_CHUNKS / 16, 20u);
  EXPECT_EQ(sizeof ud::lowercase::BITSET_CANONICAL / 8, 57u);
  EXPECT_EQ(sizeof ud::lowercase::BITSET_MAPPING / 2, 22u);
  EXPECT_EQ(sizeof ud::uppercase::BITSET_CHUNKS_MAP, 125u);
  EXPECT_EQ(sizeof ud::uppercase::BITSET_INDEX_CHUNKS / 16, 17u);
  EXPECT_EQ(sizeof ud::uppercase::BITSET_CANONICAL / 8, 44u);
  EXPECT_EQ(sizeof ud::uppercase::BITSET_MAPPING / 2, 25u);
  EXPECT_EQ(sizeof ud::alphabetic::OFFSETS, 1519u);
  EXPECT_EQ(sizeof ud::case_ignorable::OFFSETS, 919u);
  EXPECT_EQ(sizeof ud::grapheme_extend::OFFSETS, 767u);
  EXPECT_EQ(sizeof ud::grapheme_extend::SHORT_OFFSET_RUNS / 4, 33u);
  EXPECT_EQ(sizeof ud::n::OFFSETS, 291u);

  namespace pd = vesk::core::unicode::printable::detail;
  // These counts come from the plane descriptors rather than from sizeof, one row for each of the
  // two planes.
  const struct { size_t pairs, lows, runs; } planes[] = {{38, 284, 292}, {46, 212, 504}};
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(pd::PLANES[p].singleton_count, planes[p].pairs) << p;
    EXPECT_EQ(pd::PLANES[p].singleton_low_count, planes[p].lows) << p;
    EXPECT_EQ(pd::PLANES[p].run_bytes, planes[p].runs) << p;
  }
}

}  // namespace
}  // namespace vesk_test
