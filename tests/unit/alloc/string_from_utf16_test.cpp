// Strings from UTF-16: native units and little- and big-endian bytes at
// aligned and unaligned starts, strict and lossy, the error's texts, and
// random round trips through a reference encoder.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "alloc/src/string/string.h"
#include "support/text.h"
#include "unit/str/exact_bytes.h"
#include "unit/str/utf_reference.h"

namespace vesk_test {
namespace {

using vesk::u16;
using vesk::u8;
using vesk::alloc::string::FromUtf16Error;
using vesk::alloc::string::String;

// U+FFFD in UTF-8, three bytes long.
const std::string kReplacement = "\xEF\xBF\xBD";

// Low byte first: 0xD83D becomes 3D D8. Zero bytes are kept, because characters are appended one
// by one and not as a C string.
std::string le_bytes(const std::vector<uint16_t>& units) {
  std::string out;
  for (uint16_t u : units) out += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  return out;
}

// The same units with the high byte first: 0xD83D becomes D8 3D.
std::string be_bytes(const std::vector<uint16_t>& units) {
  std::string out;
  for (uint16_t u : units) out += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
  return out;
}

// The strict result as text, or nullopt for an error (which must be the lone
// surrogate kind).
std::optional<std::string> text_of(vesk::Result<String, FromUtf16Error> r) {
  if (r.is_ok()) return to_std(r.value());
  // Inputs here consist of whole units, so an odd byte count would be a wrong diagnosis. The check
  // does not stop the function, and the caller still gets nullopt to compare.
  EXPECT_EQ(r.error().kind, FromUtf16Error::Kind::LoneSurrogate);
  return std::nullopt;
}

// Checks every conversion of `units`: native, and le/be bytes starting at an
// even and at an odd address.
void check_all_forms(const std::vector<uint16_t>& units, const std::optional<std::string>& strict,
                     const std::string& lossy, const std::string& what) {
  // Copied into the library's own unit type for the native calls. For no units, data() may be a
  // null pointer, so the empty case covers that as well.
  std::vector<u16> native(units.begin(), units.end());
  EXPECT_EQ(text_of(String::from_utf16(native.data(), native.size())), strict) << what;
  EXPECT_EQ(to_std(String::from_utf16_lossy(native.data(), native.size())), lossy) << what;
  // One expected pair serves all forms: the byte order and the start address may not influence the
  // result.
  for (size_t offset : {0, 1, 2, 3}) {
    ExactBytes le(le_bytes(units), offset);
    ExactBytes be(be_bytes(units), offset);
    EXPECT_EQ(text_of(String::from_utf16le(le.data(), le.size())), strict) << what << " le at " << offset;
    EXPECT_EQ(text_of(String::from_utf16be(be.data(), be.size())), strict) << what << " be at " << offset;
    EXPECT_EQ(to_std(String::from_utf16le_lossy(le.data(), le.size())), lossy) << what << " le at " << offset;
    EXPECT_EQ(to_std(String::from_utf16be_lossy(be.data(), be.size())), lossy) << what << " be at " << offset;
  }
}

// An empty optional marks input that strict conversion must reject. The long row holds the edges
// of the one, two and three byte lengths and both neighbours of the surrogate range, D7FF and
// E000. In D83D D83D DE00 only the first unit is replaced: the second is looked at again and forms
// a pair with the third.
TEST(StringFromUtf16, Cases) {
  const std::optional<std::string> error;
  const struct {
    std::vector<uint16_t> units;
    std::optional<std::string> strict;
    std::string lossy;
  } cases[] = {
      {{}, "", ""},
      {{0x0041, 0x0042}, "AB", "AB"},
      {{0x0000, 0x007F, 0x0080, 0x07FF, 0x0800, 0xD7FF, 0xE000, 0xFFFF},
       std::string("\0\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", 18),
       std::string("\0\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", 18)},
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {{0xD800, 0xDC00, 0xDBFF, 0xDFFF},
       "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {{0xD83D, 0x0041}, error, kReplacement + "A"},
      {{0xDE00}, error, kReplacement},
      {{0x0041, 0xD83D}, error, "A" + kReplacement},
      {{0xD83D, 0xD83D, 0xDE00}, error, kReplacement + "\xF0\x9F\x98\x80"},
      {{0xDE00, 0xD83D}, error, kReplacement + kReplacement},
      {{0xDC00, 0xDC00, 0x0041}, error, kReplacement + kReplacement + "A"},
  };
  for (const auto& c : cases) {
    std::string what;
    // The label lists the units in decimal.
    for (uint16_t u : c.units) what += std::to_string(u) + " ";
    check_all_forms(c.units, c.strict, c.lossy, what);
  }
}

// The leftover byte becomes one replacement of its own in lossy conversion. After the lone
// surrogate D83D it is not merged with it, so 3D D8 42 gives two. Rows containing zero bytes pass
// their length explicitly.
TEST(StringFromUtf16, OddByteCounts) {
  const struct {
    std::string le, be;
    std::string lossy;
  } cases[] = {
      {"\x41", "\x41", kReplacement},
      {std::string("\x41\x00\x42", 3), std::string("\x00\x41\x42", 3), "A" + kReplacement},
      {"\x3D\xD8\x42", "\xD8\x3D\x42", kReplacement + kReplacement},
      {std::string("\x3D\xD8\x00\xDE\x42", 5), std::string("\xD8\x3D\xDE\x00\x42", 5),
       "\xF0\x9F\x98\x80" + kReplacement},
  };
  for (const auto& c : cases) {
    for (size_t offset : {0, 1}) {
      ExactBytes le(c.le, offset);
      ExactBytes be(c.be, offset);
      auto strict_le = String::from_utf16le(le.data(), le.size());
      auto strict_be = String::from_utf16be(be.data(), be.size());
      ASSERT_TRUE(strict_le.is_err());
      ASSERT_TRUE(strict_be.is_err());
      // The odd count is reported even for the row that also has a lone surrogate, so it takes
      // precedence over the content.
      EXPECT_EQ(strict_le.error().kind, FromUtf16Error::Kind::OddBytes);
      EXPECT_EQ(strict_be.error().kind, FromUtf16Error::Kind::OddBytes);
      EXPECT_EQ(formatted<"{}">(strict_le.error()), "invalid utf-16: odd number of bytes");
      EXPECT_EQ(to_std(String::from_utf16le_lossy(le.data(), le.size())), c.lossy)
          << hex(c.le) << " at " << offset;
      EXPECT_EQ(to_std(String::from_utf16be_lossy(be.data(), be.size())), c.lossy)
          << hex(c.be) << " at " << offset;
    }
  }
}

// The texts are 36 and 35 characters long, so width 40 adds four spaces on the left and width 38
// adds three dashes on the right. Precision 7 cuts the text to 'invalid', and centring that in 10
// puts one space before it and two after.
TEST(FromUtf16Error, DisplayIsPadded) {
  const FromUtf16Error lone{FromUtf16Error::Kind::LoneSurrogate};
  const FromUtf16Error odd{FromUtf16Error::Kind::OddBytes};
  EXPECT_EQ(formatted<"{}">(lone), "invalid utf-16: lone surrogate found");
  EXPECT_EQ(formatted<"{}">(odd), "invalid utf-16: odd number of bytes");
  EXPECT_EQ(formatted<"[{:>40}]">(lone), "[    invalid utf-16: lone surrogate found]");
  EXPECT_EQ(formatted<"[{:-<38}]">(odd), "[invalid utf-16: odd number of bytes---]");
  EXPECT_EQ(formatted<"[{:^10.7}]">(odd), "[ invalid  ]");

  // The error strict conversion reports.
  const u16 units[] = {0xDE00};
  // A low surrogate with nothing in front of it is the shortest input with this error.
  auto r = String::from_utf16(units, 1);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(formatted<"{}">(r.error()), "invalid utf-16: lone surrogate found");
}

TEST(StringFromUtf16, RandomRoundTrips) {
  // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::u32string text = random_text(rng, rng() % 40);
    std::vector<uint16_t> units = utf16_encode(text);
    std::string utf8 = utf8_encode(text);
    // Encoded text has no lone surrogates, so strict and lossy conversion must agree.
    check_all_forms(units, utf8, utf8, "text " + hex(utf8));
    // The helper's checks do not end the test, so this stops at the first bad text instead of
    // reporting thousands.
    if (HasFailure()) return;
  }
}

// Units with lone surrogates scattered in, against a reference decoder: each
// unpaired surrogate becomes one U+FFFD.
TEST(StringFromUtf16, RandomUnitsWithLoneSurrogates) {
  std::mt19937 rng(12);
  // Three high surrogates followed by three low ones, including both ends of each range.
  static const uint16_t kSurrogates[] = {0xD800, 0xD83D, 0xDBFF, 0xDC00, 0xDE00, 0xDFFF};
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::vector<uint16_t> units = utf16_encode(random_text(rng, rng() % 20));
    // Inserts none, one or two surrogates anywhere from the front to the very end. They can split
    // an existing pair or happen to form a new one, so the expected text is decoded from the final
    // units and not derived from the insertions.
    for (size_t k = rng() % 3; k > 0; --k)
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(rng() % (units.size() + 1)),
                   kSurrogates[rng() % (sizeof kSurrogates / sizeof kSurrogates[0])]);
    std::string expected;
    bool lone = false;
    for (size_t i = 0; i < units.size(); ++i) {
      uint16_t u = units[i];
      if (u < 0xD800 || u > 0xDFFF) {
        expected += utf8_encode(u);
      } else if (u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        expected += utf8_encode(0x10000 + ((u - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
        // The low half has been used and must not be counted as a lone unit.
        ++i;
      } else {
        // Only this unit is consumed. The next one starts afresh and may still begin a valid pair.
        expected += kReplacement;
        lone = true;
      }
    }
    std::string what = "units";
    for (uint16_t u : units) what += " " + std::to_string(u);
    // One lone surrogate is enough for strict conversion to fail; otherwise it must give the same
    // text as the lossy one.
    check_all_forms(units, lone ? std::nullopt : std::optional<std::string>(expected), expected, what);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vesk_test
