// Case conversion of texts: the final-sigma rule, characters that grow, the
// 16-byte ASCII blocks against a character-by-character reference at every
// length around the block size, and title-casing of a word.
#include <gtest/gtest.h>

#include <string>

#include "alloc/src/str/case.h"
#include "core/src/char/case_mapping.h"
#include "core/src/char/methods.h"
#include "core/src/str/validations.h"
#include "support/text.h"
#include "unit/unicode/ucd_reference.h"

namespace vesk_test {
namespace {

using vesk::alloc::str::map_uppercase_sigma;
using vesk::alloc::str::to_lowercase;
using vesk::alloc::str::to_uppercase;
using vesk::alloc::str::word_to_titlecase;

vesk::Str str(const std::string& s) { return vesk::Str(s.data(), s.size()); }

std::string utf8(char32_t c) {
  uint8_t buf[4];
  size_t n = vesk::core::char_::encode_utf8_raw(static_cast<uint32_t>(c), buf);
  return std::string(reinterpret_cast<char*>(buf), n);
}

// Character by character through the single-character mappings (no sigma rule).
template <class Map>
std::string per_character(const std::string& s, Map map) {
  std::string out;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
  const uint8_t* end = p + s.size();
  while (p != end) {
    auto it = map(static_cast<char32_t>(vesk::core::str::validations::next_code_point(p)));
    for (auto c = it.next(); c.is_some(); c = it.next()) out += utf8(c.value());
  }
  return out;
}

TEST(StrCase, FinalSigma) {
  const struct {
    const char* in;
    const char* lower;
  } cases[] = {
      {"ΣΑΣ", "σας"},       {"Σ", "σ"},                        // nothing cased before it
      {"AΣ", "aς"},         {"AΣb", "aσb"},   {"A'Σ", "a'ς"},  // the apostrophe before it is case-ignorable
      {"AΣ'", "aς'"},       {"AΣ'b", "aσ'b"},                  // ... and so after it
      {"A.:Σ''", "a.:ς''"}, {"AΣ Σ", "aς σ"},                  // a space is neither cased nor ignorable
      {"1Σ", "1σ"},                                            // nor is a digit
  };
  for (const auto& t : cases) EXPECT_EQ(to_std(to_lowercase(str(t.in))), t.lower) << t.in;
  EXPECT_EQ(to_std(to_lowercase(str("ὈΔΥΣΣΕΎΣ"))), "ὀδυσσεύς");
  // Case-ignorable marks between the letter and the sigma.
  EXPECT_EQ(to_std(to_lowercase(str("A\u0301Σ"))), "a\u0301ς");
  EXPECT_EQ(to_std(to_lowercase(str("AΣ\u0301"))), "aς\u0301");
  EXPECT_EQ(to_std(to_lowercase(str("AΣ\u0301b"))), "aσ\u0301b");
  // Title-case letters count as cased.
  EXPECT_EQ(to_std(to_lowercase(str("ǅΣ"))), "ǆς");

  std::string text = "xΣ yΣz";
  EXPECT_EQ(map_uppercase_sigma(str(text), 1), U'ς');
  EXPECT_EQ(map_uppercase_sigma(str(text), 5), U'σ');
  EXPECT_EQ(map_uppercase_sigma(str("Σ"), 0), U'σ');
}

TEST(StrCase, CharactersThatChangeLength) {
  const struct {
    const char* in;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"", "", ""},           {"straße", "straße", "STRASSE"},
      {"ﬁsh", "ﬁsh", "FISH"}, {"\u0130stanbul", "i\u0307stanbul", "\u0130STANBUL"},
      {"ǆ", "ǆ", "Ǆ"},        {"\u0390", "\u0390", "\u0399\u0308\u0301"},
      {"ȺȾ", "ⱥⱦ", "ȺȾ"},  // two bytes lower-case to three
      {"ⱥⱦ", "ⱥⱦ", "ȺȾ"},  // three bytes upper-case to two
      {"𐐀𐐨", "𐐨𐐨", "𐐀𐐀"},     {"\U00020000A", "\U00020000a", "\U00020000A"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(to_std(to_lowercase(str(t.in))), t.lower) << t.in;
    EXPECT_EQ(to_std(to_uppercase(str(t.in))), t.upper) << t.in;
  }
}

// ASCII prefixes of every length around the 16-byte blocks, followed by a
// non-ASCII character (or not), then more text: the result must be the
// character-by-character conversion, and the capacity the input length.
TEST(StrCase, AsciiBlocksAndTheFirstNonAsciiCharacter) {
  const std::string letters = "AbCdEfGhIjKlMnOpQrStUvWxYz@[`{09 ";
  const char* const tails[] = {"", "Ä", "ÄbC", "€X", "😀y", "\x7FZ"};
  for (size_t len = 0; len <= 50; ++len) {
    std::string prefix;
    for (size_t i = 0; i < len; ++i) prefix += letters[(i * 7) % letters.size()];
    for (const char* tail : tails) {
      std::string in = prefix + tail + "QÖ";
      auto lower = to_lowercase(str(in));
      auto upper = to_uppercase(str(in));
      EXPECT_EQ(to_std(lower), per_character(in, vesk::core::char_::to_lowercase)) << in;
      EXPECT_EQ(to_std(upper), per_character(in, vesk::core::char_::to_uppercase)) << in;
      EXPECT_EQ(lower.capacity(), in.size()) << in;
      EXPECT_EQ(upper.capacity(), in.size()) << in;
    }
  }
  std::string forty(40, 'A');
  EXPECT_EQ(to_std(to_lowercase(str(forty + "É"))), std::string(40, 'a') + "é");
}

// Every code point with a mapping, in one text, against the reference listing
// (the capital sigma aside: its lower case depends on its neighbours).
TEST(StrCase, EveryMappedCharacterInOneText) {
  std::string in, lower, upper;
  for (const auto& m : ucd_reference::MAPPINGS) {
    if (m.code_point == 0x3A3) continue;
    in += utf8(static_cast<char32_t>(m.code_point));
    for (uint32_t c : m.lower)
      if (c) lower += utf8(static_cast<char32_t>(c));
    for (uint32_t c : m.upper)
      if (c) upper += utf8(static_cast<char32_t>(c));
  }
  EXPECT_EQ(to_std(to_lowercase(str(in))), lower);
  EXPECT_EQ(to_std(to_uppercase(str(in))), upper);
}

TEST(StrCase, WordToTitlecase) {
  const struct {
    const char* in;
    const char* title;
  } cases[] = {
      {"", ""},
      {"hello", "Hello"},
      {"HELLO", "Hello"},
      {"'tis", "'Tis"},  // characters before the first cased one stay
      {"123ABC", "123Abc"},
      {"ǆEMAL", "ǅemal"},  // title case, not upper case
      {"ßA", "Ssa"},
      {"ﬁSH", "Fish"},
      {"ΣΑΣ", "Σας"},  // the rest follows the final-sigma rule
      {"ΑΣ", "Ας"},
      {"ᾀΣ", "ᾈς"},
      {"  ", "  "},
      {"1\u0130X", "1\u0130x"},
      {"xYZxyzXYZxyzXYZxyzXYZ\u00C9", "Xyzxyzxyzxyzxyzxyzxyzé"},  // a block after the first letter
  };
  for (const auto& t : cases) EXPECT_EQ(to_std(word_to_titlecase(str(t.in))), t.title) << t.in;
}

}  // namespace
}  // namespace vesk_test
