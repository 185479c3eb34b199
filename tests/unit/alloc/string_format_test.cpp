// String as a formatting sink, and formatting into a new String: the static
// copy, the capacity estimate and the panic for a formatting function that
// fails on a sink that did not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "alloc/src/fmt/format.h"
#include "alloc/src/string/string.h"
#include "core/src/fmt/traits.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"

namespace vesk_test {
namespace {

using vesk::Str;
using vesk::alloc::string::String;
using vesk::core::fmt::Arguments;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::Result;
using vesk::core::fmt::rt::Argument;

// The characters are the first and last of each UTF-8 length, from one byte to four. NUL needs the
// string constructor with a length, since a plain literal would end before it.
TEST(StringWrite, AppendsTextAndCharacters) {
  String s;
  EXPECT_EQ(s.write_str("ab"), Result::Ok);
  EXPECT_EQ(s.write_str(""), Result::Ok);
  const struct {
    char32_t c;
    std::string utf8;
  } chars[] = {
      {U'\0', std::string("\0", 1)},
      {U'\x7F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  std::string expected = "ab";
  for (const auto& c : chars) {
    size_t before = s.len();
    EXPECT_EQ(s.write_char(c.c), Result::Ok);
    // The length difference pins the number of bytes added by this character, which the comparison
    // of the whole text at the end would not attribute to it.
    EXPECT_EQ(s.len() - before, c.utf8.size()) << "U+" << std::hex << static_cast<uint32_t>(c.c);
    expected += c.utf8;
  }
  EXPECT_EQ(to_std(s), expected);
}

// Growth: the largest of twice the capacity, the required length and 8.
TEST(StringWrite, GrowsByTheVectorRules) {
  // Traced by length: 1 gives the minimum 8, 8 fits exactly, 9 doubles to 16, 49 exceeds 32 and is
  // taken as it is, and 53 doubles 49 to 98.
  String s;
  EXPECT_EQ(s.capacity(), 0u);
  const struct {
    std::string text;  // written with write_str, or one character with write_char
    char32_t c;
    size_t capacity;
  } steps[] = {
      {"a", 0, 8}, {"bcdefgh", 0, 8}, {"", U'i', 16}, {std::string(40, 'x'), 0, 49}, {"", U'\U0001F600', 98},
  };
  for (const auto& step : steps) {
    // A nonzero c selects write_char, so a step cannot write U+0000 that way.
    if (step.c != 0)
      EXPECT_EQ(s.write_char(step.c), Result::Ok);
    else
      EXPECT_EQ(s.write_str(Str(step.text.data(), step.text.size())), Result::Ok);
    EXPECT_EQ(s.capacity(), step.capacity) << "after length " << s.len();
  }
  EXPECT_EQ(s.len(), 53u);

  // A character reserves only its own length: these fill the 8 bytes exactly.
  String t = String::with_capacity(8);
  // The lengths are 4, 6, 7 and 8. Reserving four bytes for any character would already grow the
  // buffer at 'f', where 6 + 4 exceeds 8.
  EXPECT_EQ(t.write_str("abcd"), Result::Ok);
  EXPECT_EQ(t.write_char(U'\u00E9'), Result::Ok);
  EXPECT_EQ(t.write_char(U'f'), Result::Ok);
  EXPECT_EQ(t.write_char(U'g'), Result::Ok);
  EXPECT_EQ(t.capacity(), 8u);
  EXPECT_EQ(to_std(t), "abcd\u00E9fg");
}

// Formatting appends, so the text already in the string must stay in front.
TEST(StringWrite, WriteFmtRunsTheTemplate) {
  String s = String::from("x=");
  Str value("7");
  std::vector<Argument> records = {display_arg(value)};
  std::vector<uint8_t> bytes = TemplateBuilder().lit("[").placeholder(opts().right().width(3)).lit("]").end();
  // Arguments is given only the data pointers of the two vectors, so both have to outlive the
  // call.
  EXPECT_EQ(s.write_fmt(Arguments::new_template(bytes.data(), records.data())), Result::Ok);
  EXPECT_EQ(to_std(s), "x=[  7]");
  // The same string written through as_dyn_write, this time with plain text and no template.
  EXPECT_EQ(vesk::core::fmt::as_dyn_write(s).write_fmt(Arguments::new_const("!")), Result::Ok);
  EXPECT_EQ(to_std(s), "x=[  7]!");
}

// Without placeholders the capacity is the exact text length, even for the 5 bytes of 'short',
// where growth would have given 8. The different address shows that the string has its own copy.
TEST(Format, StaticTextIsCopied) {
  for (const char* text : {"a static message", "short"}) {
    String s = vesk::alloc::fmt::format(Arguments::new_const(Str(text, std::strlen(text))));
    EXPECT_EQ(to_std(s), text);
    EXPECT_EQ(s.capacity(), std::strlen(text));
    EXPECT_NE(static_cast<const void*>(s.bytes()), static_cast<const void*>(text));
  }

  String empty = vesk::alloc::fmt::format(Arguments::new_const(""));
  EXPECT_TRUE(empty.is_empty());
  EXPECT_EQ(empty.capacity(), 0u);
}

// The estimate is twice the total literal length, so 7 bytes of 'value: ' give 14. A template that
// starts with a placeholder and has fewer than 16 literal bytes gets 0 instead. Literals are
// summed over all pieces: 10 and 6 reach 16 and give 32, while 15 give 0.
TEST(Format, CapacityEstimate) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t estimate;
  } cases[] = {
      {"empty", TemplateBuilder().end(), 0},
      {"only literals", TemplateBuilder().lit("abc").long_lit("defg").end(), 14},
      {"value: {}", TemplateBuilder().lit("value: ").byte(0xC0).end(), 14},
      {"a{}", TemplateBuilder().lit("a").byte(0xC0).end(), 2},
      {"{}", TemplateBuilder().byte(0xC0).end(), 0},
      {"{} + 15 bytes", TemplateBuilder().byte(0xC0).lit(std::string(15, 'x')).end(), 0},
      {"{} + 16 bytes", TemplateBuilder().byte(0xC0).lit(std::string(10, 'x')).byte(0xC0).lit("yyyyyy").end(),
       32},
      {"long literal", TemplateBuilder().long_lit(std::string(200, 'x')).byte(0xC0).end(), 400},
      // Placeholder fields are skipped by their sizes: 4 + 2 + 2 + 2 bytes,
      // none for the count bits.
      {"all fields first",
       TemplateBuilder().byte(0xCF).u32(0x78000020).u16(1).u16(2).u16(0).lit("0123456789abcdef").end(), 32},
      {"all fields, short",
       TemplateBuilder().byte(0xCF).u32(0x78000020).u16(1).u16(2).u16(0).lit("0123456789abcde").end(), 0},
      {"count fields",
       TemplateBuilder()
           .lit("<")
           .byte(0xF7)
           .u32(0x78000020)
           .u16(1)
           .u16(2)
           .lit(">")
           .byte(0x83)
           .u32(0x68000020)
           .u16(3)
           .end(),
       4},
      {"bit 6 clear", TemplateBuilder().byte(0x89).u32(0x60800020).u16(0).lit(std::string(20, 'z')).end(),
       40},
  };
  // The records pointer is null because the estimate is made from the template bytes alone. A
  // placeholder field skipped by a wrong size would put the walk out of step with the pieces and
  // could change the total.
  for (const auto& c : cases)
    EXPECT_EQ(Arguments::new_template(c.bytes.data(), nullptr).estimated_capacity(), c.estimate) << c.what;
  // Plain text is not doubled, as its final length is known.
  EXPECT_EQ(Arguments::new_const("seven 7").estimated_capacity(), 7u);
}

TEST(Format, StringStartsWithTheEstimatedCapacity) {
  // 'value: {}' of 'abc' fits in the 14 bytes it starts with.
  Str abc("abc");
  std::vector<Argument> records = {display_arg(abc)};
  std::vector<uint8_t> value_bytes = TemplateBuilder().lit("value: ").byte(0xC0).end();
  String s = vesk::alloc::fmt::format(Arguments::new_template(value_bytes.data(), records.data()));
  EXPECT_EQ(to_std(s), "value: abc");
  // The 10 bytes written leave the first allocation as it was; growth would have changed the 14.
  EXPECT_EQ(s.capacity(), 14u);

  // '{}' of '' starts with no allocation and makes none.
  Str empty("");
  records = {display_arg(empty)};
  std::vector<uint8_t> lone = TemplateBuilder().byte(0xC0).end();
  String e = vesk::alloc::fmt::format(Arguments::new_template(lone.data(), records.data()));
  EXPECT_TRUE(e.is_empty());
  EXPECT_EQ(e.capacity(), 0u);

  // '{}!' of 'abc': from capacity 0 the first write grows to the minimum 8.
  records = {display_arg(abc)};
  // The template starts with a placeholder and has one literal byte, so the estimate is 0. 'abc'
  // then brings the minimum of 8, and '!' fits in it.
  std::vector<uint8_t> bang = TemplateBuilder().byte(0xC0).lit("!").end();
  String b = vesk::alloc::fmt::format::format_inner(Arguments::new_template(bang.data(), records.data()));
  EXPECT_EQ(to_std(b), "abc!");
  EXPECT_EQ(b.capacity(), 8u);
}

// Fails without touching the formatter, so the error cannot come from the string being written to.
Result refuse(const void*, Formatter*) { return Result::Err; }

// The literal 'x' is written first, so the sink has worked before the function fails. The value
// behind the record is never read by refuse.
TEST(FormatDeathTest, FailingFormattingFunctionPanics) {
  int unused = 0;
  std::vector<Argument> records = {Argument::new_value(&unused, &refuse)};
  std::vector<uint8_t> bytes = TemplateBuilder().lit("x").byte(0xC0).end();
  Arguments args = Arguments::new_template(bytes.data(), records.data());
  EXPECT_DEATH(
      (void)vesk::alloc::fmt::format(args),
      "a formatting trait implementation returned an error when the underlying stream did not: Error");
  // The location is checked with a pattern of its own, which accepts any path below src/fmt
  // without a colon. Each death check runs in a child process, so the same args can be used twice.
  EXPECT_DEATH((void)vesk::alloc::fmt::format(args), "panicked at library/alloc/src/fmt[^:]*:655:14:");
}

}  // namespace
}  // namespace vesk_test
