// Debug escaping of text and characters, the escape iterators, the lossy
// debug view, and the panics of slicing text inside a character.
#include <gtest/gtest.h>

#include <string>

#include "core/src/char/escape.h"
#include "core/src/str/lossy.h"
#include "core/src/str/slice.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"

namespace vesk_test {
namespace {

using vesk::Str;

TEST(StrDebug, EscapesAsTheDebugEscaperSays) {
  const struct {
    const char* text;
    const char* debug;
  } cases[] = {
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\t\r\n", "\"\\t\\r\\n\""},
      {"\x00x", "\"\\0x\""},
      {"it's", "\"it's\""},          // the single quote stays in a string
      {"\u0301", "\"\\u{301}\""},    // a grapheme extender alone
      {"e\u0301", "\"e\\u{301}\""},  // and after a letter
      {"\u00e9", "\"\u00e9\""},      // printable: as it is
      {"\u200b", "\"\\u{200b}\""},   // not printable
      {"\x7f", "\"\\u{7f}\""},
      {"\u00ad", "\"\\u{ad}\""},  // soft hyphen: not printable
      {"\U0001F600", "\"\U0001F600\""},
      {"\U000E0001", "\"\\u{e0001}\""},
  };
  for (const auto& c : cases) {
    // A text that begins with NUL would measure as length 0, so its length of 2 is given by hand.
    Str text(c.text, c.text[0] == 0 ? 2 : std::char_traits<char>::length(c.text));
    EXPECT_EQ(formatted<"{:?}">(text), c.debug) << c.text;
  }
}

TEST(StrDebug, WritesUnescapedRunsInOneCall) {
  RecordingSink sink;
  Str text("ab\"cd\u00e9f\n");
  ASSERT_EQ(vesk::core::fmt::write(vesk::core::fmt::as_dyn_write(sink), vesk::fmt::format_args<"{:?}">(text)),
            vesk::core::fmt::Result::Ok);
  std::vector<std::string> pieces;
  for (const auto& call : sink.calls) pieces.push_back(call.text);
  EXPECT_EQ(pieces, (std::vector<std::string>{"\"", "ab", "\\\"", "cd\u00e9f", "\\n", "\""}));
}

TEST(CharDebug, QuotesAndEscapes) {
  // The quote rule is the reverse of the one for strings: the single quote is escaped and the
  // double quote is plain.
  const struct {
    char32_t c;
    const char* debug;
  } cases[] = {
      {U'a', "'a'"},
      {U'\'', "'\\''"},
      {U'"', "'\"'"},
      {U'\\', "'\\\\'"},
      {U'\n', "'\\n'"},
      {U'\0', "'\\0'"},
      {U'\u0301', "'\\u{301}'"},
      {U'\u00e9', "'\u00e9'"},
      {U'\u200b', "'\\u{200b}'"},
      {U'\U0010FFFF', "'\\u{10ffff}'"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted<"{:?}">(c.c), c.debug);
}

TEST(CharEscapes, DebugDefaultAndUnicode) {
  using vesk::core::char_::escape_debug;
  using vesk::core::char_::escape_default;
  using vesk::core::char_::escape_unicode;
  // The bare escaper escapes both kinds of quote; leaving one of them plain is up to the Debug
  // forms of Str and char.
  EXPECT_EQ(formatted<"{}">(escape_debug(U'"')), "\\\"");
  EXPECT_EQ(formatted<"{}">(escape_debug(U'\'')), "\\'");
  EXPECT_EQ(formatted<"{}">(escape_debug(U'\u0301')), "\\u{301}");
  EXPECT_EQ(formatted<"{}">(escape_default(U'\u00e9')), "\\u{e9}");
  EXPECT_EQ(formatted<"{}">(escape_default(U'~')), "~");
  // 0x7F is ASCII but not printable, so it is escaped, while the tilde just before it is not.
  EXPECT_EQ(formatted<"{}">(escape_default(U'\x7f')), "\\u{7f}");
  EXPECT_EQ(formatted<"{}">(escape_default(U'\t')), "\\t");
  EXPECT_EQ(formatted<"{}">(escape_unicode(U'a')), "\\u{61}");
  // Digits are written without leading zeros, but at least one is kept, so NUL gives a single 0.
  EXPECT_EQ(formatted<"{}">(escape_unicode(U'\0')), "\\u{0}");

  // The iterator yields the escape character by character, from both ends.
  auto e = escape_unicode(U'\u00e9');
  EXPECT_EQ(e.len(), 6u);
  EXPECT_EQ(e.next().value(), U'\\');
  EXPECT_EQ(e.next_back().value(), U'}');
  std::u32string rest;
  for (auto c = e.next(); c.is_some(); c = e.next()) rest += c.value();
  EXPECT_EQ(rest, U"u{e9");
  // A character without an escape yields itself once and then ends.
  auto plain = escape_debug(U'x');
  EXPECT_EQ(plain.next().value(), U'x');
  EXPECT_TRUE(plain.next().is_none());
}

TEST(LossyDebug, InvalidBytesAsUpperCaseHex) {
  const struct {
    // In the third case 0x41 cannot continue the sequence e2 82, so those two bytes are escaped
    // and the A is kept as text. Valid pieces follow the rules of Str: the single quote is plain
    // and a lone grapheme extender is escaped.
    std::string bytes;
    const char* debug;
  } cases[] = {
      {"a\xff\"", "\"a\\xFF\\\"\""},       {"", "\"\""},
      {"\xe2\x82\x41", "\"\\xE2\\x82A\""}, {"it's \xf0\x9f\x98", "\"it's \\xF0\\x9F\\x98\""},
      {"\u0301", "\"\\u{301}\""},
  };
  for (const auto& c : cases) {
    vesk::core::str::lossy::Debug view{reinterpret_cast<const vesk::u8*>(c.bytes.data()), c.bytes.size()};
    EXPECT_EQ(formatted<"{:?}">(view), c.debug);
  }
}

TEST(StrSlice, BoundariesAndChecked) {
  Str text("h\u00e9llo");  // é is bytes 1..3
  EXPECT_TRUE(vesk::core::str::is_char_boundary(text, 0));
  EXPECT_TRUE(vesk::core::str::is_char_boundary(text, 1));
  EXPECT_FALSE(vesk::core::str::is_char_boundary(text, 2));
  EXPECT_TRUE(vesk::core::str::is_char_boundary(text, 6));
  EXPECT_FALSE(vesk::core::str::is_char_boundary(text, 7));
  EXPECT_EQ(to_std(vesk::core::str::slice(text, 1, 3)), "\u00e9");
  // get answers with none where slicing would panic: here for an end inside a character, next for
  // ends in the wrong order.
  EXPECT_TRUE(vesk::core::str::get(text, 0, 2).is_none());
  EXPECT_TRUE(vesk::core::str::get(text, 3, 1).is_none());
  EXPECT_EQ(to_std(vesk::core::str::get(text, 3, 6).value()), "llo");
}

TEST(StrSliceDeathTest, PanicMessages) {
  Str text("h\u00e9llo");
  const struct {
    vesk::usize begin, end;
    // The messages are regular expressions, so the parentheses and dots of the real text are
    // escaped. Order is reported only when both ends are within bounds: 3..1 gets that message,
    // while 9..7 fails on its start.
    const char* message;
  } cases[] = {
      {0, 2, "end byte index 2 is not a char boundary; it is inside '\u00e9' \\(bytes 1\\.\\.3 of string\\)"},
      {0, 10, "end byte index 10 is out of bounds for string of length 6"},
      {3, 1, "byte range starts at 3 but ends at 1"},
      {7, 8, "start byte index 7 is out of bounds for string of length 6"},
      {2, 4,
       "start byte index 2 is not a char boundary; it is inside '\u00e9' \\(bytes 1\\.\\.3 of string\\)"},
      // Out of bounds is tested before the order of the ends.
      {9, 7, "start byte index 9 is out of bounds"},
  };
  // Calls the failure function directly, so each message is tested without a slice operation in
  // front of it.
  for (const auto& c : cases)
    EXPECT_DEATH(vesk::core::str::slice_error_fail_rt(text, c.begin, c.end), c.message)
        << c.begin << ".." << c.end;
}

}  // namespace
}  // namespace vesk_test
