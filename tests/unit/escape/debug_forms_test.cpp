// Byte and ASCII escapes, ByteStr, the escape iterators of text, Duration's
// Debug form, and the small Debug forms built on the builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/ascii/ascii_char.h"
#include "core/src/ascii/escape_default.h"
#include "core/src/bstr/byte_str.h"
#include "core/src/slice/escape_ascii.h"
#include "core/src/str/iter/encode_utf16.h"
#include "core/src/str/iter/escape.h"
#include "core/src/time/duration.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::Str;
using vesk::u8;
using vesk::core::time::Duration;

// The expected text is built independently for each of the 256 values. Five characters have a
// short form, other bytes outside 0x20 to 0x7E become two hex digits, and the rest stand for
// themselves.
TEST(AsciiEscape, EveryByte) {
  for (int b = 0; b < 256; ++b) {
    std::string expected;
    switch (b) {
      case '\t':
        expected = "\\t";
        break;
      case '\r':
        expected = "\\r";
        break;
      case '\n':
        expected = "\\n";
        break;
      case '"':
        expected = "\\\"";
        break;
      case '\'':
        expected = "\\'";
        break;
      case '\\':
        expected = "\\\\";
        break;
      default:
        // NUL has no short form here and comes out as \x00, unlike in the Debug form of AsciiChar,
        // which writes \0.
        if (b < 0x20 || b >= 0x7F) {
          // Room for the backslash, the x, two digits and the terminating NUL.
          char buf[5];
          snprintf(buf, sizeof buf, "\\x%02x", b);
          expected = buf;
        } else {
          expected = std::string(1, static_cast<char>(b));
        }
    }
    EXPECT_EQ(formatted<"{}">(vesk::core::ascii::escape_default(static_cast<u8>(b))), expected) << b;
  }
  // The escape is the four characters \x7f. Taking f from the back and the backslash from the
  // front leaves x7, so the length is 2.
  auto e = vesk::core::ascii::escape_default(0x7F);
  EXPECT_EQ(e.next_back().value(), 'f');
  EXPECT_EQ(e.next().value(), '\\');
  EXPECT_EQ(e.len(), 2u);
}

TEST(AsciiEscape, DebugIsOpaque) {
  // Neither the bytes already taken nor the alternate flag may change the opaque text.
  auto partly_taken = vesk::core::ascii::escape_default('\n');
  (void)partly_taken.next();
  EXPECT_EQ(formatted<"{:?}">(vesk::core::ascii::escape_default(0xFF)), "EscapeDefault { .. }");
  EXPECT_EQ(formatted<"{:?}">(partly_taken), "EscapeDefault { .. }");
  EXPECT_EQ(formatted<"{:#?}">(vesk::core::ascii::escape_default('a')), "EscapeDefault { .. }");
  EXPECT_EQ(formatted<"{:?}">(vesk::core::ascii::EscapeDefault()), "EscapeDefault { .. }");
}

TEST(AsciiCharForms, DisplayAndDebug) {
  using vesk::core::ascii::ascii_char::AsciiChar;
  // Only the enclosing kind of quote is escaped: the single quote gets a backslash, the double
  // quote stays plain.
  const struct {
    u8 b;
    const char* debug;
  } cases[] = {{'a', "'a'"},  {0, "'\\0'"},     {'\t', "'\\t'"},   {'\'', "'\\''"},
               {'"', "'\"'"}, {'\\', "'\\\\'"}, {0x7F, "'\\x7f'"}, {0x1B, "'\\x1b'"}};
  for (const auto& c : cases) EXPECT_EQ(formatted<"{:?}">(AsciiChar::from_u8(c.b).value()), c.debug);
  // Display honours the width: one character in a field of 3 gets two spaces.
  EXPECT_EQ(formatted<"[{:>3}]">(AsciiChar::from_u8('x').value()), "[  x]");
  // 0x80 is the first value outside ASCII.
  EXPECT_TRUE(AsciiChar::from_u8(0x80).is_none());
}

// Only the pointer and the length are passed on, so the string has to outlive the use of the
// result.
vesk::core::bstr::ByteStr bytes_of(const std::string& s) {
  return {reinterpret_cast<const u8*>(s.data()), s.size()};
}

TEST(ByteStrForms, DebugEscapesByKind) {
  const struct {
    // The first case gives its length of 6 explicitly, as the NUL inside would end a plain C
    // string after one byte. Both kinds of quote are escaped here, whereas the Debug form of Str
    // leaves the single quote alone. The cut-off sequence e2 82 is written byte by byte.
    std::string bytes;
    const char* debug;
  } cases[] = {
      {std::string("a\0\t\"'\\", 6), "\"a\\0\\t\\\"\\'\\\\\""},
      {"\xc3\xa9\xe2\x80\x8b", "\"\xc3\xa9\\u{200b}\""},  // é as it is, U+200B escaped
      {"\xff\xe2\x82", "\"\\xff\\xe2\\x82\""},            // invalid bytes as byte escapes
      {"\x7f", "\"\\x7f\""},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted<"{:?}">(bytes_of(c.bytes)), c.debug);
}

TEST(ByteStrForms, DisplayIsLossyAndPadded) {
  std::string s = "\xc3\xa9\xff";  // é then an invalid piece: two characters
  // The invalid byte becomes U+FFFD, which takes three bytes in UTF-8.
  EXPECT_EQ(formatted<"{}">(bytes_of(s)), "\xc3\xa9\xef\xbf\xbd");
  // Width counts characters, not bytes: the five bytes of output are two characters, so a width of
  // 5 adds three spaces. Text is left-aligned by default.
  EXPECT_EQ(formatted<"[{:5}]">(bytes_of(s)), "[\xc3\xa9\xef\xbf\xbd   ]");
  EXPECT_EQ(formatted<"[{:>5}]">(bytes_of(s)), "[   \xc3\xa9\xef\xbf\xbd]");
  // Centring three fill characters puts the smaller half in front: one before and two after.
  EXPECT_EQ(formatted<"[{:*^5}]">(bytes_of(s)), "[*\xc3\xa9\xef\xbf\xbd**]");
  // A width below the length neither pads nor cuts.
  EXPECT_EQ(formatted<"[{:1}]">(bytes_of(s)), "[\xc3\xa9\xef\xbf\xbd]");
}

TEST(StrEscapes, IteratorsAndDisplay) {
  // Grapheme extenders are escaped only at the start of the text.
  EXPECT_EQ(formatted<"{}">(vesk::core::str::escape_debug(Str("\u0301a\u0301\"'\n"))),
            "\\u{301}a\u0301\\\"\\'\\n");
  EXPECT_EQ(formatted<"{}">(vesk::core::str::escape_default(Str("\u00e9\t'~"))), "\\u{e9}\\t\\'~");
  EXPECT_EQ(formatted<"{}">(vesk::core::str::escape_unicode(Str("ab"))), "\\u{61}\\u{62}");

  auto it = vesk::core::str::escape_default(Str("a\u00e9"));
  std::u32string yielded;
  EXPECT_EQ(it.next().value(), U'a');
  EXPECT_EQ(it.next().value(), U'\\');
  // Display writes what is left.
  EXPECT_EQ(formatted<"{}">(it), "u{e9}");
  // Formatting did not advance the iterator, so the loop still finds the same five characters.
  for (auto c = it.next(); c.is_some(); c = it.next()) yielded += c.value();
  EXPECT_EQ(yielded, U"u{e9}");
}

// The unit is the largest one whose whole part is not zero, and zero itself is shown in ns.
// Without a precision the fraction drops its trailing zeros; with one, exactly that many digits
// are written.
TEST(DurationDebug, UnitsRoundingAndPadding) {
  const Duration max = Duration::max();
  const struct {
    Duration d;
    // Ties round to the even digit: 1.5s gives 2s and 2.5s also gives 2s, while 1.25s gives 1.2s
    // at one digit. The unit is chosen before rounding, so 999.999999ms becomes 1000ms and not 1s.
    // Rounding the maximum up gives 18446744073709551616, one more than 64 bits can hold, so that
    // carry needs its own handling.
    std::string compact, p0, p1, p2;
  } cases[] = {
      {Duration::new_(1, 500000000), "1.5s", "2s", "1.5s", "1.50s"},
      {Duration::from_secs(1), "1s", "1s", "1.0s", "1.00s"},
      {Duration::new_(1, 1), "1.000000001s", "1s", "1.0s", "1.00s"},
      {Duration::from_micros(1500), "1.5ms", "2ms", "1.5ms", "1.50ms"},
      {Duration::from_nanos(1500), "1.5\u00b5s", "2\u00b5s", "1.5\u00b5s", "1.50\u00b5s"},
      {Duration::from_nanos(999), "999ns", "999ns", "999.0ns", "999.00ns"},
      {Duration::zero(), "0ns", "0ns", "0.0ns", "0.00ns"},
      {Duration::new_(2, 500000000), "2.5s", "2s", "2.5s", "2.50s"},
      {Duration::new_(1, 250000000), "1.25s", "1s", "1.2s", "1.25s"},
      {Duration::new_(1, 999000000), "1.999s", "2s", "2.0s", "2.00s"},
      {Duration::new_(0, 999999999), "999.999999ms", "1000ms", "1000.0ms", "1000.00ms"},
      {max, "18446744073709551615.999999999s", "18446744073709551616s", "18446744073709551616.0s",
       "18446744073709551616.00s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatted<"{:?}">(c.d), c.compact);
    EXPECT_EQ(formatted<"{:.0?}">(c.d), c.p0);
    EXPECT_EQ(formatted<"{:.1?}">(c.d), c.p1);
    EXPECT_EQ(formatted<"{:.2?}">(c.d), c.p2);
  }
  Duration d = Duration::new_(1, 500000000);
  // The plus flag puts a sign before the number.
  EXPECT_EQ(formatted<"{:+?}">(Duration::from_secs(1)), "+1s");
  // The width covers the number and its unit together: 1.5s is four characters, so a width of 8
  // adds four spaces.
  EXPECT_EQ(formatted<"[{:>8?}]">(d), "[    1.5s]");
  EXPECT_EQ(formatted<"[{:8?}]">(d), "[1.5s    ]");
  EXPECT_EQ(formatted<"[{:^7?}]">(Duration::from_nanos(1500)), "[ 1.5\u00b5s ]");  // µ counts once
  // A duration has nine decimal digits of nanoseconds; further requested digits are filled with
  // zeros.
  EXPECT_EQ(formatted<"{:.12?}">(Duration::new_(1, 5)), "1.000000005000s");
  // The rounded maximum has 20 digits and the unit, 21 characters in all, which leaves one space
  // in a field of 22.
  EXPECT_EQ(formatted<"[{:>22.0?}]">(max), "[ 18446744073709551616s]");
}

TEST(DurationNew, CarriesNanoseconds) {
  // 2500000000 ns hold two whole seconds, which are added to the 1 given, and 500000000 ns remain.
  Duration d = Duration::new_(1, 2500000000u);
  EXPECT_EQ(d.as_secs(), 3u);
  EXPECT_EQ(d.subsec_nanos(), 500000000u);
}

TEST(DurationNewDeathTest, OverflowPanics) {
  // Exactly one second of nanoseconds is the smallest amount that carries, and the seconds are
  // already at their maximum. The panic ends the process, so the statement runs in a child
  // process.
  EXPECT_DEATH((void)Duration::new_(~vesk::u64{0}, 1000000000u), "overflow in Duration::new");
}

TEST(SmallDebugForms, FollowTheBuilders) {
  vesk::Option<int> none;
  vesk::Option<int> some = 5;
  int list[3] = {1, 2, 3};
  EXPECT_EQ(formatted<"{:?} {:?} {:?} {:?}">(true, vesk::Unit{}, none, some), "true () None Some(5)");
  // The alternate form puts the field on its own line, indented by four spaces and followed by a
  // comma even when it is the last.
  EXPECT_EQ(formatted<"{:#?}">(some), "Some(\n    5,\n)");
  EXPECT_EQ(formatted<"{:?}">(list), "[1, 2, 3]");
  EXPECT_EQ(formatted<"[{:>4?}]">(vesk::Unit{}), "[  ()]");
  EXPECT_EQ(formatted<"{:?}">(vesk::core::str::iter::Chars(Str("a\u00e9"))), "Chars(['a', '\u00e9'])");
  const u8 bytes[] = {'a', 0xFF, '"'};
  // The lossy view writes the invalid byte with upper-case digits, whereas ByteStr writes
  // lower-case ones.
  EXPECT_EQ(formatted<"{:?}">(vesk::core::str::lossy::Utf8Chunks(bytes, 3)),
            "Utf8Chunks { source: \"a\\xFF\\\"\" }");
}

}  // namespace
}  // namespace vesk_test

namespace vesk_test {
namespace {

TEST(EscapeAsciiForms, DisplayBothEndsAndDebug) {
  const std::string bytes = std::string("ab\tc\x7f\"\xff", 7);
  auto whole =
      vesk::core::slice::ascii::escape_ascii(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
  // The seven bytes expand to 15 characters: three plain letters, two escapes of two characters
  // and two of four.
  EXPECT_EQ(formatted<"{}">(whole), "ab\\tc\\x7f\\\"\\xff");
  EXPECT_EQ(formatted<"{:?}">(whole), "EscapeAscii { .. }");

  // Taking from both ends meets in the middle; Display writes what is left.
  auto it = vesk::core::slice::ascii::escape_ascii(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
  std::string front, back;
  for (int i = 0; i < 4; ++i) front += static_cast<char>(it.next().value());                         // "ab\t"
  // The characters arrive last first, so each is put before the earlier ones: f, f, x reads as
  // xff.
  for (int i = 0; i < 3; ++i) back.insert(back.begin(), static_cast<char>(it.next_back().value()));  // "xff"
  EXPECT_EQ(front, "ab\\t");
  EXPECT_EQ(back, "xff");
  // Seven of the 15 characters are gone. The eight left end in a lone backslash, the start of the
  // last byte's escape, because either end may stop inside an escape.
  EXPECT_EQ(formatted<"{}">(it), "c\\x7f\\\"\\");
  std::string rest;
  for (auto b = it.next(); b.is_some(); b = it.next()) rest += static_cast<char>(b.value());
  EXPECT_EQ(rest, "c\\x7f\\\"\\");
  // Both ends share one remainder, so using it up from the front leaves nothing at the back.
  EXPECT_TRUE(it.next_back().is_none());
}

TEST(EncodeUtf16Forms, UnitsAndDebug) {
  auto it = vesk::core::str::encode_utf16(Str("a\u00e9\U0001F600"));
  std::vector<vesk::u16> units;
  for (auto u = it.next(); u.is_some(); u = it.next()) units.push_back(u.value());
  // U+1F600 lies above 0xFFFF and needs a surrogate pair. 0x1F600 - 0x10000 = 0xF600; its upper
  // ten bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
  EXPECT_EQ(units, (std::vector<vesk::u16>{0x61, 0xE9, 0xD83D, 0xDE00}));
  EXPECT_EQ(formatted<"{:?}">(vesk::core::str::encode_utf16(Str("x"))), "EncodeUtf16 { .. }");
}

TEST(SliceDebug, ListOfElements) {
  const int values[] = {3, -1, 7};
  EXPECT_EQ(formatted<"{:?}">(vesk::core::fmt::SliceView<int>{values, 3}), "[3, -1, 7]");
  // The length decides, not the array behind the pointer: 0 prints an empty list, and 2 below
  // leaves out the 7.
  EXPECT_EQ(formatted<"{:?}">(vesk::core::fmt::SliceView<int>{values, 0}), "[]");
  EXPECT_EQ(formatted<"{:#?}">(vesk::core::fmt::SliceView<int>{values, 2}), "[\n    3,\n    -1,\n]");
}

}  // namespace
}  // namespace vesk_test
