// Formatter: padding of texts and numbers, the option accessors, the Display
// implementations of text, characters, booleans and the formatting error, and
// the formatter as a sink of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/src/fmt/traits.h"
#include "unit/fmt/recording_sink.h"

namespace vesk_test {
namespace {

using vesk::Str;
using vesk::core::fmt::Alignment;
using vesk::core::fmt::Arguments;
using vesk::core::fmt::Debug;
using vesk::core::fmt::Display;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::FormattingOptions;
using vesk::core::fmt::Result;
namespace flags = vesk::core::fmt::flags;

// Passes the length explicitly, so the text is not measured by looking for a terminating zero.
Str str_of(const std::string& s) { return Str(s.data(), s.size()); }

// Calls pad directly with hand-built options, so no template is involved. The Result of pad goes
// back to with_formatter through the lambda.
std::string pad(const Opts& o, const std::string& text) {
  return with_formatter(o, [&](Formatter& f) { return f.pad(str_of(text)); });
}

// Width and precision count characters, not bytes: the two bytes of U+00E9 fill one column, so
// width 4 adds three spaces. Precision cuts first and width then pads what is left, so "{:>6.2}"
// of "abcdef" keeps "ab" and adds four spaces.
TEST(FormatterPad, WidthPrecisionAndAlignment) {
  const struct {
    // Serves as a label in failure messages; the options in the next field are what the formatter
    // gets, so the two must be kept in step by hand.
    const char* format;
    Opts options;
    const char* text;
    // Without an alignment, text goes to the left. Centring puts the odd fill on the right: "abc"
    // in 6 columns leaves 3, one before and two after. A text that is already as wide as the
    // width, or wider, comes out whole.
    const char* expected;
  } cases[] = {
      {"{:5}", opts().width(5), "abc", "abc  "},
      {"{:<5}", opts().left().width(5), "abc", "abc  "},
      {"{:>5}", opts().right().width(5), "abc", "  abc"},
      {"{:^6}", opts().center().width(6), "abc", " abc  "},
      {"{:^7}", opts().center().width(7), "abc", "  abc  "},
      {"{:*^7}", opts().fill('*').center().width(7), "abc", "**abc**"},
      {"{:3}", opts().width(3), "abc", "abc"},
      {"{:2}", opts().width(2), "abc", "abc"},
      {"{:4}", opts().width(4), "\xC3\xA9", "\xC3\xA9   "},
      {"{:>4}", opts().right().width(4), "\xE2\x82\xAC\xF0\x9F\x98\x80", "  \xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"{:.2}", opts().precision(2), "h\xC3\xA9llo", "h\xC3\xA9"},
      {"{:.3}", opts().precision(3), "a\U0001F600bc", "a\U0001F600b"},
      {"{:.1}", opts().precision(1), "\U0001F600bc", "\U0001F600"},
      {"{:.2}", opts().precision(2), "\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80x", "\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80"},
      {"{:.2}", opts().precision(2), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"{:.0}", opts().precision(0), "abc", ""},
      {"{:.0}", opts().precision(0), "", ""},
      {"{:.10}", opts().precision(10), "abc", "abc"},
      {"{:>6.2}", opts().right().width(6).precision(2), "abcdef", "    ab"},
      {"{:^7.3}", opts().center().width(7).precision(3), "abcdef", "  abc  "},
      {"{:8.10}", opts().width(8).precision(10), "abc", "abc     "},
      {"{:4.0}", opts().width(4).precision(0), "abc", "    "},
      {"{:\u00E9^5}", opts().fill(U'\u00E9').center().width(5), "ab", "\u00E9ab\u00E9\u00E9"},
      {"{:\xF0\x9F\x98\x80>4}", opts().fill(U'\U0001F600').right().width(4), "x",
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80x"},
  };
  // Prints the format and the text on failure, since every row is checked by the same line.
  for (const auto& c : cases)
    EXPECT_EQ(pad(c.options, c.text), c.expected) << c.format << " of '" << c.text << "'";
}

TEST(FormatterPad, WithoutWidthOrPrecisionIsOneWrite) {
  // Fill and alignment alone do nothing.
  RecordingSink sink;
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().fill('*').center());
  EXPECT_EQ(f.pad("abc"), Result::Ok);
  // Compares the list of calls and not just the joined output, which would look the same if the
  // text were written in several pieces.
  EXPECT_EQ(sink.calls, std::vector<SinkCall>{str_call("abc")});
}

TEST(FormatterPad, FillIsOneWriteCharPerCharacter) {
  RecordingSink sink;
  // Width 6 leaves 3 fills around "abc": one before and two after.
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().fill(U'\u00E9').center().width(6));
  EXPECT_EQ(f.pad("abc"), Result::Ok);
  // Each fill character arrives as its own write_char, while the text stays one write_str. The
  // order of the calls is part of the check.
  std::vector<SinkCall> expected = {char_call(U'\u00E9'), str_call("abc"), char_call(U'\u00E9'),
                                    char_call(U'\u00E9')};
  EXPECT_EQ(sink.calls, expected);
}

TEST(FormatterPad, FillThroughTheDefaultWriteChar) {
  // A sink without write_char gets each fill character encoded as a text.
  StrOnlySink sink;
  // One character in 3 columns, aligned right, needs two fills before it.
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().fill(U'\U0001F600').right().width(3));
  EXPECT_EQ(f.pad("x"), Result::Ok);
  // Each fill is a separate four-byte piece; the two are not joined into one write.
  std::vector<std::string> expected = {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "x"};
  EXPECT_EQ(sink.pieces, expected);
}

// Texts of 16 bytes and more are counted by the word-at-a-time counter; the
// count must not depend on where the text starts.
TEST(FormatterPad, LongTextsCountCharacters) {
  const struct {
    std::string text;
    // The number of characters, given by hand so that the check does not depend on the counter
    // under test. The mixed text has 28 bytes but 17 characters.
    size_t chars;
  } cases[] = {
      {std::string(16, 'a'), 16},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 8},
      {"h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC", 17},
      {std::string(1000, 'x') + "\xF0\x9F\x98\x80", 1001},
  };
  for (const auto& c : cases) {
    // Moves the start of the text through four neighbouring addresses, which gives every remainder
    // modulo 4 and so different splits between whole words and the bytes around them.
    for (size_t offset = 0; offset < 4; ++offset) {
      // The buffer ends exactly where the text ends and has no terminating zero, so the length
      // passed to Str is the sole limit.
      std::vector<char> buf(offset + c.text.size());
      std::memcpy(buf.data() + offset, c.text.data(), c.text.size());
      std::string text(buf.data() + offset, c.text.size());
      // Three columns more than the text has, so a count that is off by one changes the number of
      // trailing spaces. The longest text needs 1001 + 3 = 1004, which fits the 16-bit width.
      uint16_t width = static_cast<uint16_t>(c.chars + 3);
      std::string got = with_formatter(
          opts().width(width), [&](Formatter& f) { return f.pad(Str(buf.data() + offset, c.text.size())); });
      EXPECT_EQ(got, c.text + "   ") << "offset " << offset << ", " << c.chars << " characters";
      // With the width equal to the count, no fill may appear. A counter that came out one too low
      // would add a space here.
      got = with_formatter(opts().width(static_cast<uint16_t>(c.chars)),
                           [&](Formatter& f) { return f.pad(Str(buf.data() + offset, c.text.size())); });
      EXPECT_EQ(got, c.text);
    }
  }
}

// An error from the sink must end the padding at once, whether it hits a fill before the text, the
// text itself or a fill after it.
TEST(FormatterPad, StopsAtTheFailingWrite) {
  // '{:*^7}' of 'abc' is 2 fills, the text, 2 fills.
  for (int n = 0; n < 5; ++n) {
    // The sink numbers its calls from 0 and fails at call n, so the five rounds hit each of the
    // five writes once.
    RecordingSink sink(n);
    Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().fill('*').center().width(7));
    EXPECT_EQ(f.pad("abc"), Result::Err);
    // The failing call is recorded too, hence n + 1. One more write after the error would raise
    // the count.
    EXPECT_EQ(sink.calls.size(), static_cast<size_t>(n + 1)) << "failing call " << n;
  }
}

// The digits are the magnitude without a sign; the sign comes from nonnegative alone.
std::string pad_integral(const Opts& o, bool nonnegative, const char* prefix, const char* digits) {
  return with_formatter(o, [&](Formatter& f) {
    return f.pad_integral(nonnegative, Str(prefix, std::strlen(prefix)), Str(digits, std::strlen(digits)));
  });
}

// Numbers go to the right when no alignment is set, unlike texts, and precision has no effect on
// them: "{:5.1}" of 42 still prints both digits. With the zero flag, the zeros replace the chosen
// fill and alignment, so "{:*^05}" of 7 gives "00007".
TEST(FormatterPadIntegral, SignPrefixAndPadding) {
  const struct {
    const char* format;
    Opts options;
    bool nonnegative;
    // Passed even where the output lacks it: the prefix is written and counted only when the
    // alternate flag is set. It is counted in characters, so the two-byte U+00E9 with the digit
    // "1" takes 2 of 5 columns and leaves three spaces.
    const char* prefix;
    const char* digits;
    // Sign, prefix and digits all count towards the width. For "{:+#08x}" of ff they take 1 + 2 +
    // 2 = 5 columns, so three zeros follow the prefix: "+0x000ff". For "{:02}" of -42 the three
    // characters already exceed the width and no zero is added.
    const char* expected;
  } cases[] = {
      {"{}", opts(), true, "", "42", "42"},
      {"{}", opts(), false, "", "42", "-42"},
      {"{:+}", opts().plus(), true, "", "5", "+5"},
      {"{:+}", opts().plus(), true, "", "0", "+0"},
      {"{:+}", opts().plus(), false, "", "5", "-5"},
      {"{:5}", opts().width(5), true, "", "42", "   42"},
      {"{:<5}", opts().left().width(5), true, "", "42", "42   "},
      {"{:^6}", opts().center().width(6), false, "", "42", " -42  "},
      {"{:*>6}", opts().fill('*').right().width(6), false, "", "42", "***-42"},
      {"{:2}", opts().width(2), false, "", "42", "-42"},
      {"{:3}", opts().width(3), false, "", "42", "-42"},
      {"{:5.1}", opts().width(5).precision(1), true, "", "42", "   42"},
      {"{:x}", opts(), true, "0x", "ff", "ff"},
      {"{:#x}", opts().alternate(), true, "0x", "ff", "0xff"},
      {"{:#x}", opts().alternate(), false, "0x", "ff", "-0xff"},
      {"{:*<#8x}", opts().fill('*').left().alternate().width(8), true, "0x", "ff", "0xff****"},
      {"{:#5}", opts().alternate().width(5), true, "\u00E9", "1", "   \u00E91"},
      {"{:05}", opts().zero().width(5), false, "", "42", "-0042"},
      {"{:+05}", opts().plus().zero().width(5), true, "", "42", "+0042"},
      {"{:05}", opts().zero().width(5), true, "", "42", "00042"},
      {"{:#06x}", opts().alternate().zero().width(6), true, "0x", "ff", "0x00ff"},
      {"{:06x}", opts().zero().width(6), true, "0x", "ff", "0000ff"},
      {"{:+#08x}", opts().plus().alternate().zero().width(8), true, "0x", "ff", "+0x000ff"},
      {"{:<05}", opts().left().zero().width(5), true, "", "7", "00007"},
      {"{:*^05}", opts().fill('*').center().zero().width(5), true, "", "7", "00007"},
      {"{:02}", opts().zero().width(2), false, "", "42", "-42"},
  };
  // The label puts the sign back before the digits, since the table stores them apart.
  for (const auto& c : cases)
    EXPECT_EQ(pad_integral(c.options, c.nonnegative, c.prefix, c.digits), c.expected)
        << c.format << " of " << (c.nonnegative ? "" : "-") << c.digits;
}

TEST(FormatterPadIntegral, ZeroPaddingGoesBetweenSignPrefixAndDigits) {
  RecordingSink sink;
  // The sign, prefix and digits take 5 of the 7 columns, which leaves two zeros.
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().plus().alternate().zero().width(7));
  EXPECT_EQ(f.pad_integral(true, "0x", "ff"), Result::Ok);
  // The sign and prefix must be out before the first zero; padding first would give "00+0xff". The
  // zeros are written one by one with write_char, like other fills.
  std::vector<SinkCall> expected = {char_call('+'), str_call("0x"), char_call('0'), char_call('0'),
                                    str_call("ff")};
  EXPECT_EQ(sink.calls, expected);
}

TEST(FormatterPadIntegral, SignIsAWriteCharWithoutPadding) {
  RecordingSink sink;
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().alternate());
  EXPECT_EQ(f.pad_integral(false, "0b", "101"), Result::Ok);
  // Sign, prefix and digits are three separate writes, the sign as a character and the others as
  // texts.
  std::vector<SinkCall> expected = {char_call('-'), str_call("0b"), str_call("101")};
  EXPECT_EQ(sink.calls, expected);
}

// Zero padding changes the fill and alignment of the formatter's own options while it runs. They
// must be put back, or the next value written through the same formatter would be padded with
// zeros.
TEST(FormatterPadIntegral, ZeroPaddingRestoresTheOptions) {
  // Uses a fill and an alignment that differ from those of zero padding, so a missing restore
  // shows. Bit 31 is set as well, to catch a restore that rebuilds the word from known fields and
  // loses the rest.
  const FormattingOptions original =
      opts().fill('*').center().plus().zero().width(8).precision(3).with(1u << 31);
  RecordingSink sink;
  Formatter f(vesk::core::fmt::as_dyn_write(sink), original);
  EXPECT_EQ(f.pad_integral(false, "", "42"), Result::Ok);
  // "-42" takes 3 of the 8 columns, so five zeros go in. The fill '*' and the centring leave no
  // trace.
  EXPECT_EQ(sink.out, "-0000042");
  // Compares the whole flag word, which covers fill, alignment, sign, zero flag and bit 31 in one
  // go.
  EXPECT_EQ(f.options().flags, original.flags);
  EXPECT_EQ(f.options().width, original.width);
  EXPECT_EQ(f.options().precision, original.precision);
}

// After a failed write the zero-padding options stay: fill '0', alignment
// right, every other bit (bit 31 too) as it was.
TEST(FormatterPadIntegral, FailedZeroPaddingLeavesZeroFillAndRightAlignment) {
  const FormattingOptions original =
      opts().fill('*').center().plus().alternate().zero().width(8).with(1u << 31);
  // The calls: '+', "0x", three '0', "ff".
  for (int n = 0; n < 6; ++n) {
    RecordingSink sink(n);
    Formatter f(vesk::core::fmt::as_dyn_write(sink), original);
    EXPECT_EQ(f.pad_integral(true, "0x", "ff"), Result::Err);
    SCOPED_TRACE(testing::Message() << "failing call " << n);
    EXPECT_EQ(sink.calls.size(), static_cast<size_t>(n + 1));
    // The mask clears the fill in bits 0 to 20 and the alignment in bits 29 and 30, and keeps bits
    // 21 to 28 and bit 31. The added value puts 0x30, the character '0', into the fill and sets
    // bit 29 for right alignment.
    EXPECT_EQ(f.options().flags, (original.flags & 0x9FE00000u) | 0x20000030u);
    EXPECT_EQ(f.fill(), U'0');
    EXPECT_EQ(f.align().value(), Alignment::Right);
    // The width keeps its original value; the columns taken by the sign and prefix are not left
    // subtracted from it.
    EXPECT_EQ(f.options().width, 8);
  }
}

TEST(FormatterPadIntegral, PaddedFailureStopsAtTheFailingWrite) {
  // '{:^8}' of -42: 2 fills, '-', "42", 3 fills.
  for (int n = 0; n < 7; ++n) {
    RecordingSink sink(n);
    // "-42" leaves 5 of 8 columns. The sign is a write of its own, so the calls are 2 + 1 + 1 + 3
    // = 7, one for each round of the loop.
    Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().center().width(8));
    EXPECT_EQ(f.pad_integral(false, "", "42"), Result::Err);
    EXPECT_EQ(sink.calls.size(), static_cast<size_t>(n + 1)) << "failing call " << n;
  }
}

// Tries each accessor against each of the six bits, so one that reads a neighbour's bit fails as
// surely as one that misses its own.
TEST(FormatterAccessors, EachReadsItsBit) {
  const struct {
    uint32_t bit;
    // A pointer to a const member function, so that one loop can call all six accessors.
    bool (Formatter::*get)() const;
    const char* name;
  } cases[] = {
      {flags::SIGN_PLUS, &Formatter::sign_plus, "sign_plus"},
      {flags::SIGN_MINUS, &Formatter::sign_minus, "sign_minus"},
      {flags::ALTERNATE, &Formatter::alternate, "alternate"},
      {flags::SIGN_AWARE_ZERO_PAD, &Formatter::sign_aware_zero_pad, "sign_aware_zero_pad"},
      {flags::DEBUG_LOWER_HEX, &Formatter::debug_lower_hex, "debug_lower_hex"},
      {flags::DEBUG_UPPER_HEX, &Formatter::debug_upper_hex, "debug_upper_hex"},
  };
  RecordingSink sink;
  for (const auto& c : cases) {
    for (const auto& other : cases) {
      // Starts from the default flags and adds one bit, so just one of the six options is on at a
      // time.
      Formatter f(vesk::core::fmt::as_dyn_write(sink), FormattingOptions{flags::DEFAULT | other.bit, 0, 0});
      EXPECT_EQ((f.*c.get)(), c.bit == other.bit) << c.name << " with " << other.name << " set";
    }
    // With default options all six accessors must return false.
    Formatter none(vesk::core::fmt::as_dyn_write(sink), FormattingOptions{});
    EXPECT_FALSE((none.*c.get)()) << c.name;
  }
}

TEST(FormatterAccessors, FillAlignWidthPrecision) {
  RecordingSink sink;
  // Default options report a space as the fill, but alignment, width and precision as absent, not
  // as left or zero. This lets pad and pad_integral choose different default sides.
  Formatter plain(vesk::core::fmt::as_dyn_write(sink), FormattingOptions{});
  EXPECT_EQ(plain.fill(), U' ');
  EXPECT_TRUE(plain.align().is_none());
  EXPECT_TRUE(plain.width().is_none());
  EXPECT_TRUE(plain.precision().is_none());

  const struct {
    Opts options;
    Alignment align;
  } aligns[] = {{opts().left(), Alignment::Left},
                {opts().right(), Alignment::Right},
                {opts().center(), Alignment::Center}};
  for (const auto& c : aligns) {
    Formatter f(vesk::core::fmt::as_dyn_write(sink), c.options);
    // Stops the test before value() is called on an option that holds nothing.
    ASSERT_TRUE(f.align().is_some());
    EXPECT_EQ(f.align().value(), c.align);
  }

  // The largest scalar value fills all 21 bits; the neighbouring bits stay
  // out of it.
  Formatter f(vesk::core::fmt::as_dyn_write(sink),
              opts().fill(U'\U0010FFFF').plus().width(0).precision(65535));
  EXPECT_EQ(f.fill(), U'\U0010FFFF');
  // The formatter and its options must agree on the fill they extract.
  EXPECT_EQ(f.options().get_fill(), U'\U0010FFFF');
  EXPECT_TRUE(f.sign_plus());
  // A width of 0 is still a width: whether one is set is kept apart from its value. The precision
  // below is 65535, the largest 16-bit value, and must come back whole.
  ASSERT_TRUE(f.width().is_some());
  EXPECT_EQ(f.width().value(), 0);
  ASSERT_TRUE(f.precision().is_some());
  EXPECT_EQ(f.precision().value(), 65535);
}

// Calls the Display implementation directly with the given options, without a template in between.
template <class T>
std::string display(const T& value, const Opts& o = opts()) {
  return with_formatter(o, [&](Formatter& f) { return Display<T>::fmt(value, f); });
}

// Booleans and the formatting error go through the same padding as texts, so precision cuts them
// too: false with precision 1 becomes "f".
TEST(DisplayText, StrBoolAndError) {
  EXPECT_EQ(display(Str("abc"), opts().right().width(5)), "  abc");
  EXPECT_EQ(display(Str("abcdef"), opts().precision(2)), "ab");
  EXPECT_EQ(display(true), "true");
  EXPECT_EQ(display(false), "false");
  EXPECT_EQ(display(true, opts().fill('-').center().width(8)), "--true--");
  EXPECT_EQ(display(false, opts().precision(1)), "f");
  vesk::core::fmt::Error error;
  EXPECT_EQ(display(error), "an error occurred when formatting an argument");
  // The message has 45 characters, so width 48 adds three spaces.
  EXPECT_EQ(display(error, opts().right().width(48)), "   an error occurred when formatting an argument");
  EXPECT_EQ(display(error, opts().precision(8)), "an error");
}

TEST(DisplayText, ErrorDebugIgnoresOptions) {
  vesk::core::fmt::Error error;
  RecordingSink sink;
  // These options would cut a padded "Error" to "E" and put nine spaces before it, so a Debug that
  // went through pad could not pass.
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().right().width(10).precision(1));
  EXPECT_EQ(Debug<vesk::core::fmt::Error>::fmt(error, f), Result::Ok);
  EXPECT_EQ(sink.calls, std::vector<SinkCall>{str_call("Error")});
}

TEST(DisplayChar, WriteCharUnlessWidthOrPrecision) {
  // One character for each UTF-8 length, from one byte to four.
  const char32_t chars[] = {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'};
  for (char32_t c : chars) {
    RecordingSink sink;
    // Fill and alignment without a width must not turn the character into a text; the sink still
    // gets a single write_char.
    Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().fill('*').center());
    EXPECT_EQ(Display<char32_t>::fmt(c, f), Result::Ok);
    EXPECT_EQ(sink.calls, std::vector<SinkCall>{char_call(c)});

    RecordingSink padded;
    // A width sends the character through pad instead, so it arrives encoded as a write_str with
    // one fill on each side.
    Formatter g(vesk::core::fmt::as_dyn_write(padded), opts().fill('*').center().width(3));
    EXPECT_EQ(Display<char32_t>::fmt(c, g), Result::Ok);
    std::vector<SinkCall> expected = {char_call('*'), str_call(utf8(c)), char_call('*')};
    EXPECT_EQ(padded.calls, expected);
  }
  // Precision applies to a single character as well: 1 keeps it and 0 leaves nothing.
  EXPECT_EQ(display(U'x', opts().precision(1)), "x");
  EXPECT_EQ(display(U'x', opts().precision(0)), "");
}

// Arguments carry their own options: the outer formatter's are ignored by
// both forms, and write_fmt runs the inner template on the same sink.
TEST(DisplayArguments, IgnoresTheOuterOptions) {
  vesk::Str inner_text("ab");
  std::vector<vesk::core::fmt::rt::Argument> records = {display_arg(inner_text)};
  // The template is built from raw pointers to these bytes and records, so both vectors are named
  // and live until the last use of inner.
  std::vector<uint8_t> bytes = TemplateBuilder().lit("<").placeholder(opts().right().width(4)).lit(">").end();
  Arguments inner = Arguments::new_template(bytes.data(), records.data());
  // If these options were applied, the output would be cut to "<" and surrounded by 19 '#'
  // characters.
  const Opts outer = opts().fill('#').center().width(20).precision(1);

  // The two spaces come from the inner placeholder, width 4 aligned right, and not from the outer
  // formatter.
  EXPECT_EQ(display(inner, outer), "<  ab>");
  EXPECT_EQ(with_formatter(outer, [&](Formatter& f) { return Debug<Arguments>::fmt(inner, f); }), "<  ab>");
  EXPECT_EQ(with_formatter(outer, [&](Formatter& f) { return f.write_fmt(inner); }), "<  ab>");
  EXPECT_EQ(display(Arguments::new_const("static"), outer), "static");
}

TEST(FormatterAsSink, ForwardsToItsSinkIgnoringOptions) {
  RecordingSink sink;
  // The width of 9 would add fills to each text below if direct writes were padded; only pad and
  // its relatives use it.
  Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().fill('*').center().width(9));
  vesk::core::fmt::DynWrite as_write = vesk::core::fmt::as_dyn_write(f);
  EXPECT_EQ(as_write.write_str("ab"), Result::Ok);
  EXPECT_EQ(as_write.write_char(U'\u20AC'), Result::Ok);
  std::vector<uint8_t> bytes = TemplateBuilder().lit("c").byte(0xC0).end();
  vesk::Str value("d");
  std::vector<vesk::core::fmt::rt::Argument> records = {display_arg(value)};
  EXPECT_EQ(as_write.write_fmt(Arguments::new_template(bytes.data(), records.data())), Result::Ok);
  // Each write reaches the sink as the same kind of call, and write_fmt delivers its literal and
  // its argument as separate texts.
  std::vector<SinkCall> expected = {str_call("ab"), char_call(U'\u20AC'), str_call("c"), str_call("d")};
  EXPECT_EQ(sink.calls, expected);
}

TEST(FormatterAsSink, PassesTheSinkError) {
  // The sink fails from its very first call.
  RecordingSink sink(0);
  Formatter f(vesk::core::fmt::as_dyn_write(sink), FormattingOptions{});
  EXPECT_EQ(f.write_str("ab"), Result::Err);
  EXPECT_EQ(f.write_char('c'), Result::Err);
  EXPECT_EQ(f.write_fmt(Arguments::new_const("d")), Result::Err);
  // All three calls reached the sink: the formatter hands each error on but does not remember it,
  // so stopping after a failure is up to the caller.
  EXPECT_EQ(sink.calls.size(), 3u);
}

TEST(WriteDefaults, WriteCharEncodesIntoOneText) {
  StrOnlySink sink;
  vesk::core::fmt::DynWrite w = vesk::core::fmt::as_dyn_write(sink);
  // The values on both sides of each change in UTF-8 length (7F and 80, 7FF and 800, FFFF and
  // 10000), and the largest scalar value.
  for (char32_t c : {U'\x7F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'})
    EXPECT_EQ(w.write_char(c), Result::Ok);
  // One piece per character, of 1, 2, 2, 3, 3, 4 and 4 bytes. A character sent byte by byte would
  // give more pieces.
  std::vector<std::string> expected = {"\x7F",         "\xC2\x80",         "\xDF\xBF",        "\xE0\xA0\x80",
                                       "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"};
  EXPECT_EQ(sink.pieces, expected);
}

// A sink that has just write_str can still take a whole template; the literals and the argument
// arrive in template order, one piece each.
TEST(WriteDefaults, WriteFmtRunsTheEngine) {
  StrOnlySink sink;
  std::vector<uint8_t> bytes = TemplateBuilder().lit("a").byte(0xC0).lit("c").end();
  vesk::Str value("b");
  std::vector<vesk::core::fmt::rt::Argument> records = {display_arg(value)};
  EXPECT_EQ(
      vesk::core::fmt::as_dyn_write(sink).write_fmt(Arguments::new_template(bytes.data(), records.data())),
      Result::Ok);
  std::vector<std::string> expected = {"a", "b", "c"};
  EXPECT_EQ(sink.pieces, expected);
}

}  // namespace
}  // namespace vesk_test
