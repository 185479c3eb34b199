// The template engine: literal pieces, placeholder decoding, argument
// selection and error propagation, observed through a recording sink and
// probe arguments that note the options they were called with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/fmt/num.h"
#include "core/src/fmt/traits.h"
#include "unit/fmt/recording_sink.h"

namespace vesk_test {
namespace {

using vesk::core::fmt::Arguments;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::FormattingOptions;
using vesk::core::fmt::Result;
using vesk::core::fmt::rt::Argument;

// A value argument that writes its text and remembers each call.
struct Probe {
  std::string text;
  bool fail = false;
  // Mutable because the engine hands probe_fmt a const pointer to the probe. One entry is added
  // per call, so its size also tells how often the probe was formatted.
  mutable std::vector<FormattingOptions> seen;
  // Called with the formatter just before returning, to show that the engine
  // does not reuse it.
  void (*mutate)(Formatter&) = nullptr;
};

// Matches the function type that a value record stores beside its untyped pointer. The options are
// copied first, so even a call whose write is refused leaves an entry in seen. The text goes out
// before fail is looked at, so a failing probe has still written its text.
Result probe_fmt(const void* value, Formatter* f) {
  const Probe& p = *static_cast<const Probe*>(value);
  p.seen.push_back(f->options());
  // An empty text makes no sink call at all, which keeps the recorded call list free of writes the
  // engine did not ask for.
  if (!p.text.empty() && vesk::core::fmt::is_err(f->write_str(vesk::Str(p.text.data(), p.text.size()))))
    return Result::Err;
  // Must stay after the copy into seen, or the probe would record its own changes. It is skipped
  // when the sink refused the text.
  if (p.mutate != nullptr) p.mutate(*f);
  return p.fail ? Result::Err : Result::Ok;
}

// The record gets the address of the probe, so the probe has to outlive the run that uses it.
Argument probe_arg(const Probe& p) { return Argument::new_value(&p, &probe_fmt); }

// Only raw pointers are passed on, without lengths. Both vectors must outlive the Arguments, the
// bytes need their end marker, and every index in them must name an existing record. A temporary
// `{}` is fine as long as run() is in the same full expression.
Arguments args_of(const std::vector<uint8_t>& bytes, const std::vector<Argument>& records) {
  return Arguments::new_template(bytes.data(), records.data());
}

bool same_options(const FormattingOptions& a, const FormattingOptions& b) {
  return a.flags == b.flags && a.width == b.width && a.precision == b.precision;
}

TEST(FmtWrite, EmptyTemplateWritesNothing) {
  // A template with nothing but its end makes no sink call, unlike the empty static string in the
  // next test, which makes one.
  std::vector<uint8_t> bytes = TemplateBuilder().end();
  Written r = run(args_of(bytes, {}));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_TRUE(r.sink.calls.empty());
}

TEST(FmtWrite, StaticStringIsOneWriteEvenWhenEmpty) {
  // The third text has braces to show that a static string is passed through as it is and not
  // parsed for placeholders.
  const struct { const char* text; } cases[] = {{""}, {"x"}, {"a static message {} with braces"}};
  for (const auto& c : cases) {
    Written r = run(Arguments::new_const(vesk::Str(c.text, std::string(c.text).size())));
    EXPECT_EQ(r.result, Result::Ok);
    EXPECT_EQ(r.sink.calls, std::vector<SinkCall>{str_call(c.text)}) << c.text;
  }
}

TEST(FmtWrite, StaticStringPassesTheSinkError) {
  // The second argument is the zero-based number of the sink call to refuse. The refused call is
  // still recorded, hence one entry in calls.
  Written r = run(Arguments::new_const("abc"), 0);
  EXPECT_EQ(r.result, Result::Err);
  EXPECT_EQ(r.sink.calls.size(), 1u);
}

TEST(FmtWrite, AsStrOnlyForTheStaticForm) {
  auto text = Arguments::new_const("hello").as_str();
  ASSERT_TRUE(text.is_some());
  EXPECT_EQ(std::string(text.value().data(), text.value().len()), "hello");

  // The answer depends on the form and not on the content: a template made only of literals still
  // has no static text.
  std::vector<uint8_t> only_literals = TemplateBuilder().lit("hello").end();
  EXPECT_TRUE(args_of(only_literals, {}).as_str().is_none());
}

TEST(FmtWrite, EachLiteralPieceIsOneWrite) {
  // 300 bytes do not fit the short form, whose single length byte ends at 127. That is why
  // longest_short has exactly 127.
  std::string long_text(300, 'L');
  std::string longest_short(127, 's');
  // Neighbouring pieces must not be merged, and the long form must work at any length. An empty
  // piece can only be written in the long form, since a short length of 0 is the end byte; it
  // still produces one empty write.
  std::vector<uint8_t> bytes = TemplateBuilder()
                                   .lit("ab")
                                   .lit("c")
                                   .long_lit(long_text)
                                   .lit(longest_short)
                                   .long_lit("tiny")
                                   .long_lit("")
                                   .lit("h\xC3\xA9")
                                   .end();
  Written r = run(args_of(bytes, {}));
  EXPECT_EQ(r.result, Result::Ok);
  std::vector<SinkCall> expected = {str_call("ab"),          str_call("c"),    str_call(long_text),
                                    str_call(longest_short), str_call("tiny"), str_call(""),
                                    str_call("h\xC3\xA9")};
  EXPECT_EQ(r.sink.calls, expected);
}

TEST(FmtWrite, DefaultPlaceholderGetsDefaultOptionsAndNextArgument) {
  Probe a{"A"}, b{"B"};
  std::vector<Argument> records = {probe_arg(a), probe_arg(b)};
  std::vector<uint8_t> bytes = TemplateBuilder().byte(0xC0).lit("-").byte(0xC0).end();
  Written r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_EQ(r.sink.out, "A-B");
  ASSERT_EQ(a.seen.size(), 1u);
  ASSERT_EQ(b.seen.size(), 1u);
  // The low bits hold the fill, here a space (0x20), and 0x60000000 means that no alignment was
  // asked for. Neither the width bit (0x08000000) nor the precision bit (0x10000000) is set, so
  // the zeros below mean absent, not a requested 0.
  EXPECT_EQ(a.seen[0].flags, 0x60000020u);
  EXPECT_EQ(a.seen[0].width, 0);
  EXPECT_EQ(a.seen[0].precision, 0);
  EXPECT_TRUE(same_options(a.seen[0], b.seen[0]));
}

TEST(FmtWrite, FieldsAreReadInOrderOptionsWidthPrecisionIndex) {
  Probe p0{"0"}, p1{"1"};
  std::vector<Argument> records = {probe_arg(p0), probe_arg(p1)};
  // 0xCF is 0xC0 with the four low field bits set and no count bits, so width and precision are
  // taken as plain numbers. Each field has a different value, so a swapped order shows up, and
  // index 1 must pass over record 0.
  std::vector<uint8_t> bytes =
      TemplateBuilder().byte(0xCF).u32(0x78A00041).u16(0x1234).u16(0x0056).u16(1).lit("|").end();
  Written r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_EQ(r.sink.out, "1|");
  EXPECT_TRUE(p0.seen.empty());
  ASSERT_EQ(p1.seen.size(), 1u);
  EXPECT_EQ(p1.seen[0].flags, 0x78A00041u);
  EXPECT_EQ(p1.seen[0].width, 0x1234);
  EXPECT_EQ(p1.seen[0].precision, 0x0056);
}

// Every combination of the six field bits (a count bit only with its field),
// with and without bit 6: the engine reads exactly the announced fields (the
// literal after the placeholder comes out intact), takes counts from count
// records for bits 4 and 5, and treats a tag without bit 6 like the tag with
// it.
TEST(FmtWrite, EveryTagDecodesItsFields) {
  // Differs from the default word in its fill and flags, so a skipped options field cannot go
  // unnoticed. Its width and precision bits stay set even for tags without those fields; the
  // engine is expected to pass the word on unchanged and leave the number at 0.
  constexpr uint32_t kOptions = 0x79A0002A;
  constexpr uint16_t kWidth = 11, kPrecision = 13;
  // Positions in the records vector below: 2 and 3 are the count records and 4 is p4. Keep them in
  // step with that list.
  constexpr uint16_t kWidthRecord = 2, kPrecisionRecord = 3, kIndex = 4;
  constexpr uint16_t kWidthCount = 700, kPrecisionCount = 9;
  for (unsigned bits = 0; bits < 64; ++bits) {
    for (uint8_t base : {uint8_t{0x80}, uint8_t{0xC0}}) {
      uint8_t tag = static_cast<uint8_t>(base | bits);
      if (tag == 0x80) continue;  // the long literal
      // A count index travels in the width or precision field.
      if ((bits & 0x12) == 0x10 || (bits & 0x24) == 0x20) continue;
      Probe p0{"p0"}, p1{"p1"}, p4{"p4"};
      std::vector<Argument> records = {probe_arg(p0), probe_arg(p1), Argument::from_count(kWidthCount),
                                       Argument::from_count(kPrecisionCount), probe_arg(p4)};
      TemplateBuilder b;
      b.byte(tag);
      // The fields must be appended in this order. Tag 0xFF, for example, is followed by the
      // options, 2, 3 and 4: records 2 and 3 give width 700 and precision 9, and p4 is called, so
      // the output is "p4end".
      if (bits & 0x01) b.u32(kOptions);
      if (bits & 0x02) b.u16(bits & 0x10 ? kWidthRecord : kWidth);
      if (bits & 0x04) b.u16(bits & 0x20 ? kPrecisionRecord : kPrecision);
      if (bits & 0x08) b.u16(kIndex);
      std::vector<uint8_t> bytes = b.lit("end").end();

      Written r = run(args_of(bytes, records));
      // The tag is widened because a uint8_t would be streamed as a character instead of a number.
      SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned{tag});
      EXPECT_EQ(r.result, Result::Ok);
      // Without an index field the counter starts at record 0.
      const Probe& called = bits & 0x08 ? p4 : p0;
      EXPECT_EQ(r.sink.out, called.text + "end");
      ASSERT_EQ(called.seen.size(), 1u);
      const FormattingOptions& seen = called.seen[0];
      EXPECT_EQ(seen.flags, bits & 0x01 ? kOptions : 0x60000020u);
      uint16_t width = bits & 0x02 ? kWidth : 0;
      // The count replaces the field's value: the 2 in the width field is a record number here,
      // and the expected width is the 700 stored there.
      if (bits & 0x10) width = kWidthCount;
      uint16_t precision = bits & 0x04 ? kPrecision : 0;
      if (bits & 0x20) precision = kPrecisionCount;
      EXPECT_EQ(seen.width, width);
      EXPECT_EQ(seen.precision, precision);
    }
  }
}

TEST(FmtWrite, CountRecordsSupplyWidthAndPrecision) {
  // '{:0<w$}' with the width in argument 1, then '{:.p$}' with the precision
  // in argument 3.
  vesk::Str first("ab"), second("abcdef");
  // Values and counts alternate, so after record 0 the counter would land on a count. The second
  // placeholder therefore carries index 2. "ab" is filled with '0' to five characters, and
  // "abcdef" is cut to three.
  std::vector<Argument> records = {display_arg(first), Argument::from_count(5), display_arg(second),
                                   Argument::from_count(3)};
  std::vector<uint8_t> bytes = TemplateBuilder()
                                   .byte(0xD3)
                                   .u32(0x08000030)
                                   .u16(1)
                                   .lit("|")
                                   .byte(0xED)
                                   .u32(0x70000020)
                                   .u16(3)
                                   .u16(2)
                                   .lit("|")
                                   .end();
  Written r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_EQ(r.sink.out, "ab000|abc|");
}

TEST(FmtWrite, ExplicitIndexMovesTheImplicitCounter) {
  // The spare record gives a wrong counter somewhere valid to land: one that merely counted
  // placeholders would print "b b a d". This is the counter of the template bytes; in a format
  // string, explicit indices leave the implicit count alone.
  Probe p0{"a"}, p1{"b"}, p2{"c"}, spare{"d"};
  std::vector<Argument> records = {probe_arg(p0), probe_arg(p1), probe_arg(p2), probe_arg(spare)};
  // '{1} {} {0} {}': after index 1 the implicit one is 2, after index 0 it is 1.
  std::vector<uint8_t> bytes = TemplateBuilder()
                                   .byte(0xC8)
                                   .u16(1)
                                   .lit(" ")
                                   .byte(0xC0)
                                   .lit(" ")
                                   .byte(0xC8)
                                   .u16(0)
                                   .lit(" ")
                                   .byte(0xC0)
                                   .end();
  Written r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_EQ(r.sink.out, "b c a b");
}

TEST(FmtWrite, EachPlaceholderGetsAFreshFormatter) {
  // '{:05}{}' of -42 and 7: the zero padding of the first does not reach the
  // second.
  int minus42 = -42, seven = 7;
  std::vector<Argument> records = {display_arg(minus42), display_arg(seven)};
  std::vector<uint8_t> bytes = TemplateBuilder().placeholder(opts().zero().width(5)).byte(0xC0).end();
  Written r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_EQ(r.sink.out, "-00427");

  // A formatting function that rewrites its formatter's options does not
  // change what the next placeholder sees.
  Probe first{"x"}, second{"y"};
  // The lambda captures nothing, as it must to convert to a plain function pointer.
  first.mutate = [](Formatter& f) { f.set_options(opts().right().fill('*').width(9).precision(2)); };
  records = {probe_arg(first), probe_arg(second)};
  bytes = TemplateBuilder().byte(0xC0).byte(0xC0).end();
  // The Arguments are built again because they point into records and bytes, which were both just
  // reassigned.
  r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Ok);
  ASSERT_EQ(second.seen.size(), 1u);
  EXPECT_TRUE(same_options(second.seen[0], FormattingOptions{}));
}

// The sink refuses its N-th call: the engine stops there, returns the error
// and leaves what was already written.
TEST(FmtWrite, SinkFailureStopsTheTemplate) {
  // Each probe writes exactly once, so sink calls and entries of pieces match one to one.
  Probe a{"A"}, b{"B"};
  std::vector<Argument> records = {probe_arg(a), probe_arg(b)};
  std::vector<uint8_t> bytes =
      TemplateBuilder().lit("ab").byte(0xC0).long_lit("cd").byte(0xC0).lit("ef").end();
  const std::vector<std::string> pieces = {"ab", "A", "cd", "B", "ef"};
  for (size_t n = 0; n < pieces.size(); ++n) {
    // With n = 2 the sink takes "ab" and "A" and refuses "cd": three calls recorded, "abA"
    // written, Err returned.
    Written r = run(args_of(bytes, records), static_cast<int>(n));
    SCOPED_TRACE(testing::Message() << "failing call " << n);
    EXPECT_EQ(r.result, Result::Err);
    EXPECT_EQ(r.sink.calls.size(), n + 1);
    std::string written;
    for (size_t i = 0; i < n; ++i) written += pieces[i];
    EXPECT_EQ(r.sink.out, written);
  }
  // The refused call would be number 5, but only calls 0 to 4 happen, so the same template
  // succeeds.
  Written ok = run(args_of(bytes, records), static_cast<int>(pieces.size()));
  EXPECT_EQ(ok.result, Result::Ok);
  EXPECT_EQ(ok.sink.out, "abAcdBef");
}

TEST(FmtWrite, FormattingFunctionFailureStopsTheTemplate) {
  Probe first{"1"}, failing{"2"}, third{"3"};
  // The sink accepts everything here, so the error can come only from the formatting function. The
  // probe's "2" is written before it fails and stays in the output, while "c" and the third probe
  // are not reached.
  failing.fail = true;
  std::vector<Argument> records = {probe_arg(first), probe_arg(failing), probe_arg(third)};
  std::vector<uint8_t> bytes =
      TemplateBuilder().lit("a").byte(0xC0).lit("b").byte(0xC0).lit("c").byte(0xC0).lit("d").end();
  Written r = run(args_of(bytes, records));
  EXPECT_EQ(r.result, Result::Err);
  EXPECT_EQ(r.sink.out, "a1b2");
  EXPECT_EQ(failing.seen.size(), 1u);
  EXPECT_TRUE(third.seen.empty());
}

}  // namespace
}  // namespace vesk_test
