// The format encoder: the template bytes it emits for format strings, the
// argument records it builds, and formatting through the engine end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text.h"
#include "vesk/fmt/format.h"
#include "vesk/fmt/format_args.h"

namespace vesk_test {
// A type with Display and Debug, to tell its records apart.
struct Point {
  int x;
  int y;
};
}  // namespace vesk_test

namespace vesk::core::fmt {
template <>
struct Display<vesk_test::Point> {
  static Result fmt(const vesk_test::Point& p, Formatter& f) {
    return f.write_fmt(vesk::fmt::format_args<"({}, {})">(p.x, p.y));
  }
};
template <>
struct Debug<vesk_test::Point> {
  static Result fmt(const vesk_test::Point& p, Formatter& f) {
    return f.write_fmt(vesk::fmt::format_args<"Point {{ x: {}, y: {} }}">(p.x, p.y));
  }
};
}  // namespace vesk::core::fmt

namespace vesk_test {
namespace {

using vesk::u16;
using vesk::u32;
using vesk::u8;
using vesk::usize;
using Bytes = std::vector<u8>;

template <class A>
Bytes to_vector(const A& a) {
  return Bytes(a.data, a.data + a.size);
}

template <vesk::fmt::FixedString S, class... A>
Bytes tmpl() {
  return to_vector(vesk::fmt::template_bytes<S, A...>());
}

// Little-endian fields of a template.
Bytes w32(u32 v) { return {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)}; }
Bytes w16(u16 v) { return {u8(v), u8(v >> 8)}; }
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using W = decltype(vesk::fmt::arg<"w">(0));
using Prec = decltype(vesk::fmt::arg<"p">(0));
using Name = decltype(vesk::fmt::arg<"name">(0));

struct TemplateCase {
  const char* format;
  Bytes actual;
  Bytes expected;
};

TEST(EncoderTest, PlaceholderOptions) {
  const TemplateCase cases[] = {
      {"{}", tmpl<"{}", int>(), {0xC0, 0x00}},
      {"{:}", tmpl<"{:}", int>(), {0xC0, 0x00}},
      {"{:?}", tmpl<"{:?}", int>(), {0xC0, 0x00}},
      {"{:x}", tmpl<"{:x}", int>(), {0xC0, 0x00}},
      {"{:#}", tmpl<"{:#}", int>(), cat({{0xC1}, w32(0x60800020), {0x00}})},
      {"{:#?}", tmpl<"{:#?}", int>(), cat({{0xC1}, w32(0x60800020), {0x00}})},
      {"{:+}", tmpl<"{:+}", int>(), cat({{0xC1}, w32(0x60200020), {0x00}})},
      {"{:-}", tmpl<"{:-}", int>(), cat({{0xC1}, w32(0x60400020), {0x00}})},
      {"{:x?}", tmpl<"{:x?}", int>(), cat({{0xC1}, w32(0x62000020), {0x00}})},
      {"{:#X?}", tmpl<"{:#X?}", int>(), cat({{0xC1}, w32(0x64800020), {0x00}})},
      {"{:0}", tmpl<"{:0}", int>(), cat({{0xC1}, w32(0x61000020), {0x00}})},
      {"{:<}", tmpl<"{:<}", int>(), cat({{0xC1}, w32(0x00000020), {0x00}})},
      {"{:>}", tmpl<"{:>}", int>(), cat({{0xC1}, w32(0x20000020), {0x00}})},
      {"{:^}", tmpl<"{:^}", int>(), cat({{0xC1}, w32(0x40000020), {0x00}})},
      {"{:02x}", tmpl<"{:02x}", int>(), cat({{0xC3}, w32(0x69000020), w16(2), {0x00}})},
      {"{:#034x}", tmpl<"{:#034x}", int>(), cat({{0xC3}, w32(0x69800020), w16(34), {0x00}})},
      {"{:5}", tmpl<"{:5}", int>(), cat({{0xC3}, w32(0x68000020), w16(5), {0x00}})},
      {"{:65535}", tmpl<"{:65535}", int>(), cat({{0xC3}, w32(0x68000020), w16(65535), {0x00}})},
      {"{:0>5}", tmpl<"{:0>5}", int>(), cat({{0xC3}, w32(0x28000030), w16(5), {0x00}})},
      {"{:+#010b}", tmpl<"{:+#010b}", int>(), cat({{0xC3}, w32(0x69A00020), w16(10), {0x00}})},
      {"{:.3}", tmpl<"{:.3}", int>(), cat({{0xC5}, w32(0x70000020), w16(3), {0x00}})},
      {"{:.0}", tmpl<"{:.0}", int>(), cat({{0xC5}, w32(0x70000020), w16(0), {0x00}})},
      {"{:>8.3e}", tmpl<"{:>8.3e}", int>(), cat({{0xC7}, w32(0x38000020), w16(8), w16(3), {0x00}})},
      // Fill characters of two and four bytes; the word holds the scalar value.
      {"{:é^5}", tmpl<"{:é^5}", int>(), cat({{0xC3}, w32(0x480000E9), w16(5), {0x00}})},
      {"{:😀<3}", tmpl<"{:😀<3}", int>(), cat({{0xC3}, w32(0x0801F600), w16(3), {0x00}})},
      {"{:}>2}", tmpl<"{:}>2}", int>(), cat({{0xC3}, w32(0x2800007D), w16(2), {0x00}})},
  };
  for (const TemplateCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

TEST(EncoderTest, CountsFromArguments) {
  const TemplateCase cases[] = {
      // The value is record 0, the width count record 1.
      {"{:0<w$}", tmpl<"{:0<w$}", int, W>(), cat({{0xD3}, w32(0x08000030), w16(1), {0x00}})},
      {"{:1$}", tmpl<"{:1$}", int, int>(), cat({{0xD3}, w32(0x68000020), w16(1), {0x00}})},
      // 0$ is a width argument, not the zero flag; 00$ is both.
      {"{:0$}", tmpl<"{:0$}", int>(), cat({{0xD3}, w32(0x68000020), w16(1), {0x00}})},
      {"{:00$}", tmpl<"{:00$}", int>(), cat({{0xD3}, w32(0x69000020), w16(1), {0x00}})},
      {"{:.p$}", tmpl<"{:.p$}", int, Prec>(), cat({{0xE5}, w32(0x70000020), w16(1), {0x00}})},
      {"{:.1$}", tmpl<"{:.1$}", int, int>(), cat({{0xE5}, w32(0x70000020), w16(1), {0x00}})},
      // .* takes the precision first, then the value: argument 0 is the count.
      {"{:.*}", tmpl<"{:.*}", int, int>(), cat({{0xE5}, w32(0x70000020), w16(1), {0x00}})},
      {"{:w$.p$}", tmpl<"{:w$.p$}", int, W, Prec>(), cat({{0xF7}, w32(0x78000020), w16(1), w16(2), {0x00}})},
      // Immediate width with a precision from an argument, and the reverse.
      {"{:4.p$}", tmpl<"{:4.p$}", int, Prec>(), cat({{0xE7}, w32(0x78000020), w16(4), w16(1), {0x00}})},
      {"{:w$.2}", tmpl<"{:w$.2}", int, W>(), cat({{0xD7}, w32(0x78000020), w16(1), w16(2), {0x00}})},
      // One count record serves every placeholder that reads it.
      {"{:w$}{:w$}", tmpl<"{:w$}{:w$}", int, int, W>(),
       cat({{0xD3}, w32(0x68000020), w16(1), {0xDB}, w32(0x68000020), w16(1), w16(2), {0x00}})},
  };
  for (const TemplateCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

TEST(EncoderTest, ArgumentIndexOnlyWhereTheCounterDiffers) {
  const TemplateCase cases[] = {
      {"{} {}", tmpl<"{} {}", int, int>(), {0xC0, 0x01, ' ', 0xC0, 0x00}},
      // One record used twice: the second needs its index.
      {"{0} {0}", tmpl<"{0} {0}", int>(), cat({{0xC0, 0x01, ' ', 0xC8}, w16(0), {0x00}})},
      // The index moves the counter: after record 0 the next one is 1 again.
      {"{0} {0} {1}", tmpl<"{0} {0} {1}", int, int>(),
       cat({{0xC0, 0x01, ' ', 0xC8}, w16(0), {0x01, ' ', 0xC0, 0x00}})},
      {"{0} {1} {0}", tmpl<"{0} {1} {0}", int, int>(),
       cat({{0xC0, 0x01, ' ', 0xC0, 0x01, ' ', 0xC8}, w16(0), {0x00}})},
      // Records are laid out in order of first use.
      {"{1} {0}", tmpl<"{1} {0}", int, int>(), {0xC0, 0x01, ' ', 0xC0, 0x00}},
      // Argument 1 is a count (record 1) and then a value (record 2).
      {"{:1$} {}", tmpl<"{:1$} {}", int, int>(),
       cat({{0xD3}, w32(0x68000020), w16(1), {0x01, ' ', 0xC8}, w16(2), {0x00}})},
      // With the options the index comes last.
      {"{0:>3} {0:>3}", tmpl<"{0:>3} {0:>3}", int>(),
       cat({{0xC3}, w32(0x28000020), w16(3), {0x01, ' ', 0xCB}, w32(0x28000020), w16(3), w16(0), {0x00}})},
      // One value with two traits needs two records, in order.
      {"{0} {0:?}", tmpl<"{0} {0:?}", int>(), {0xC0, 0x01, ' ', 0xC0, 0x00}},
      {"{name} {name}", tmpl<"{name} {name}", Name>(), cat({{0xC0, 0x01, ' ', 0xC8}, w16(0), {0x00}})},
      // Explicit indices do not move the counter of implicit placeholders.
      {"{1} {} {}", tmpl<"{1} {} {}", int, int>(),
       cat({{0xC0, 0x01, ' ', 0xC0, 0x01, ' ', 0xC8}, w16(0), {0x00}})},
  };
  for (const TemplateCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

TEST(EncoderTest, LiteralsAndEscapes) {
  const std::string a127(127, 'a');
  const std::string a128(128, 'a');
  const TemplateCase cases[] = {
      {"(empty)", tmpl<"">(), {0x00}},
      {"x", tmpl<"x">(), {0x01, 'x', 0x00}},
      {"ab{}cd", tmpl<"ab{}cd", int>(), {0x02, 'a', 'b', 0xC0, 0x02, 'c', 'd', 0x00}},
      {"{}{}", tmpl<"{}{}", int, int>(), {0xC0, 0xC0, 0x00}},
      // Escapes belong to the surrounding literal run.
      {"{{}}", tmpl<"{{}}">(), {0x02, '{', '}', 0x00}},
      {"a{{b}}c{}", tmpl<"a{{b}}c{}", int>(), {0x05, 'a', '{', 'b', '}', 'c', 0xC0, 0x00}},
      {"{{{}}}", tmpl<"{{{}}}", int>(), {0x01, '{', 0xC0, 0x01, '}', 0x00}},
      {"é€", tmpl<"é€">(), {0x05, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x00}},
      {"127 bytes",
       to_vector(vesk::fmt::template_bytes<
                 vesk::fmt::concat<"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">()>()),
       cat({{0x7F}, text(a127), {0x00}})},
      {"128 bytes",
       to_vector(
           vesk::fmt::template_bytes<
               vesk::fmt::concat<"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "{}">(),
               int>()),
       cat({{0x80}, w16(128), text(a128), {0xC0, 0x00}})},
  };
  for (const TemplateCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

// A format string of text runs: 'a' repeated run[i] times, then part[i].
// Each of these long strings costs megabytes of symbol names, so there are few.
template <usize N>
consteval vesk::fmt::FixedString<N + 1> long_format(std::initializer_list<usize> runs,
                                                    std::initializer_list<const char*> parts) {
  vesk::fmt::FixedString<N + 1> out;
  usize n = 0;
  const char* const* part = parts.begin();
  for (usize run : runs) {
    for (usize i = 0; i < run; ++i) out.data[n++] = 'a';
    for (const char* s = *part++; *s != '\0'; ++s) out.data[n++] = *s;
  }
  return out;
}

// 'a' cut by a 2-byte and then a 3-byte character at the piece limit.
constexpr auto LONG_2_3 = long_format<65534 + 2 + 65531 + 3 + 2>({65534, 65531}, {"é", "€{}"});
// A 4-byte character at the limit, then a piece of exactly 65535 bytes
// (which ends with a 4-byte character), then escapes.
constexpr auto LONG_4_EXACT = long_format<65532 + 4 + 65527 + 4 + 7>({65532, 65527}, {"😀", "😀{{}}b{}"});

// The template of `literal` cut into pieces of the given lengths, then a
// plain placeholder.
Bytes split_template(const std::string& literal, std::vector<usize> lengths) {
  Bytes out;
  usize at = 0;
  for (usize n : lengths) {
    if (n < 128) {
      out.push_back(u8(n));
    } else {
      out.push_back(0x80);
      Bytes len = w16(u16(n));
      out.insert(out.end(), len.begin(), len.end());
    }
    out.insert(out.end(), literal.begin() + at, literal.begin() + at + n);
    at += n;
  }
  EXPECT_EQ(at, literal.size());
  out.push_back(0xC0);
  out.push_back(0x00);
  return out;
}

// Literals above 65535 bytes go out in consecutive pieces, each cut at the
// last character boundary within the limit; the engine writes them back as the
// one text.
TEST(EncoderTest, LongLiteralsSplitAtCharacterBoundaries) {
  struct Case {
    const char* name;
    Bytes actual;
    std::string formatted;
    std::string literal;
    std::vector<usize> lengths;
  };
  const Case cases[] = {
      {"2- and 3-byte characters across the limit",
       tmpl<LONG_2_3, int>(),
       to_std(vesk::fmt::format<LONG_2_3>(7).as_str()),
       std::string(65534, 'a') + "é" + std::string(65531, 'a') + "€",
       {65534, 65533, 3}},
      {"4-byte character across the limit, then exactly 65535 bytes",
       tmpl<LONG_4_EXACT, int>(),
       to_std(vesk::fmt::format<LONG_4_EXACT>(7).as_str()),
       std::string(65532, 'a') + "😀" + std::string(65527, 'a') + "😀{}b",
       {65532, 65535, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual, split_template(c.literal, c.lengths)) << c.name;
    EXPECT_EQ(c.formatted, c.literal + "7") << c.name;
  }
}

TEST(EncoderTest, StringsWithoutPlaceholdersAreStatic) {
  struct Case {
    const char* format;
    vesk::core::fmt::Arguments args;
    const char* text;
  };
  const Case cases[] = {
      {"", vesk::fmt::format_args<"">(), ""},
      {"plain", vesk::fmt::format_args<"plain">(), "plain"},
      {"a{{b}}c", vesk::fmt::format_args<"a{{b}}c">(), "a{b}c"},
      {"{{}}", vesk::fmt::format_args<"{{}}">(), "{}"},
      {"héllo", vesk::fmt::format_args<"héllo">(), "héllo"},
  };
  for (const Case& c : cases) {
    vesk::Option<vesk::Str> s = c.args.as_str();
    ASSERT_TRUE(s.is_some()) << c.format;
    EXPECT_EQ(to_std(s.value()), c.text) << c.format;
    EXPECT_EQ(to_std(vesk::alloc::fmt::format(c.args).as_str()), c.text) << c.format;
  }
  // A placeholder makes it a template.
  int x = 1;
  auto holder = vesk::fmt::format_args<"{}">(x);
  vesk::core::fmt::Arguments t = holder;
  EXPECT_TRUE(t.as_str().is_none());
  EXPECT_EQ(t.template_bytes()[0], 0xC0);
}

// A sink that collects text, for calling a record's formatting function.
struct Collect {
  std::string out;
  vesk::core::fmt::Result write_str(vesk::Str s) {
    out.append(s.data(), s.len());
    return vesk::core::fmt::Result::Ok;
  }
};

std::string run_record(const vesk::core::fmt::rt::Argument& record) {
  Collect sink;
  vesk::core::fmt::Formatter f(vesk::core::fmt::as_dyn_write(sink), vesk::core::fmt::FormattingOptions{});
  EXPECT_EQ(record.formatter()(record.value(), &f), vesk::core::fmt::Result::Ok);
  return sink.out;
}

TEST(EncoderTest, RecordsPointAtTheArgumentsAndTheirTraits) {
  const unsigned prec = 2;
  const Point p{3, -4};
  const vesk::Str s("abcdef");
  const int width = 12;
  // {:.*} reads argument 0 as its precision and argument 1 as its value.
  auto holder = vesk::fmt::format_args<"{1} {1:?} {2:w$} {:.*}">(prec, p, s, vesk::fmt::arg<"w">(width));
  vesk::core::fmt::Arguments args = holder;
  ASSERT_EQ(sizeof(holder.records) / sizeof(holder.records[0]), 5u);
  const vesk::core::fmt::rt::Argument* r = args.args();

  // Point as Display, Point as Debug, the text, then the two counts.
  EXPECT_EQ(r[0].value(), &p);
  EXPECT_EQ(run_record(r[0]), "(3, -4)");
  EXPECT_EQ(r[1].value(), &p);
  EXPECT_EQ(run_record(r[1]), "Point { x: 3, y: -4 }");
  EXPECT_EQ(r[2].value(), &s);
  EXPECT_EQ(run_record(r[2]), "abcdef");
  EXPECT_EQ(r[3].value(), nullptr);
  EXPECT_EQ(r[3].count(), 12);
  EXPECT_EQ(r[4].value(), nullptr);
  EXPECT_EQ(r[4].count(), 2);

  // The last placeholder goes back to record 0 and reads its precision from record 4.
  const Bytes expected = cat({{0xC0, 0x01, ' ', 0xC0, 0x01, ' ', 0xD3},
                              w32(0x68000020),
                              w16(3),
                              {0x01, ' ', 0xED},
                              w32(0x70000020),
                              w16(4),
                              w16(0),
                              {0x00}});
  EXPECT_EQ(Bytes(args.template_bytes(), args.template_bytes() + expected.size()), expected);
  EXPECT_EQ(to_std(vesk::alloc::fmt::format(args).as_str()),
            "(3, -4) Point { x: 3, y: -4 } abcdef       (3, -4)");

  // A string literal is formatted as its text, without the terminating NUL.
  auto literal = vesk::fmt::format_args<"{}">("hi");
  vesk::core::fmt::Arguments literal_args = literal;
  EXPECT_EQ(run_record(literal_args.args()[0]), "hi");
}

TEST(EncoderTest, FormatsEndToEnd) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  using vesk::fmt::arg;
  using vesk::fmt::format;
  const vesk::Str abc("abc");
  const Case cases[] = {
      {to_std(format<"{} + {} = {}">(1, 2, 3).as_str()), "1 + 2 = 3"},
      {to_std(format<"[{:5}]">(abc).as_str()), "[abc  ]"},
      {to_std(format<"[{:5}]">(42).as_str()), "[   42]"},
      {to_std(format<"[{:*^7}]">(abc).as_str()), "[**abc**]"},
      {to_std(format<"[{:é^5}]">("x").as_str()), "[ééxéé]"},
      {to_std(format<"[{:.2}]">("héllo").as_str()), "[hé]"},
      {to_std(format<"[{:>6.2}]">("abcdef").as_str()), "[    ab]"},
      {to_std(format<"[{:05}] [{:+}] [{}]">(-42, 5, 7).as_str()), "[-0042] [+5] [7]"},
      {to_std(format<"[{:w$}]">("ab", arg<"w">(4)).as_str()), "[ab  ]"},
      {to_std(format<"[{:>w$.p$}]">("abcdef", arg<"w">(5), arg<"p">(3)).as_str()), "[  abc]"},
      {to_std(format<"[{:.*}]">(2, "abcdef").as_str()), "[ab]"},
      {to_std(format<"[{:1$}] [{}]">(7, 3).as_str()), "[  7] [3]"},
      {to_std(format<"{0} {0} {1}">("a", "b").as_str()), "a a b"},
      {to_std(format<"{1} {0}">("a", "b").as_str()), "b a"},
      {to_std(format<"{1} {} {}">("a", "b").as_str()), "b a b"},
      {to_std(format<"{name}={name}">(arg<"name">(9)).as_str()), "9=9"},
      {to_std(format<"{{{}}} }}{{">(5).as_str()), "{5} }{"},
      {to_std(format<"{}{}">(U'é', U'€').as_str()), "é€"},
      {to_std(format<"[{:>3}]">(U'x').as_str()), "[  x]"},
      {to_std(format<"[{:<6}] [{}]">(true, false).as_str()), "[true  ] [false]"},
      // Counts of every integer type.
      {to_std(format<"[{:w$}]">(1, arg<"w">(static_cast<unsigned long long>(3))).as_str()), "[  1]"},
      {to_std(format<"[{:w$}]">(1, arg<"w">(static_cast<signed char>(3))).as_str()), "[  1]"},
      {to_std(format<"[{:w$}]">(1, arg<"w">(static_cast<unsigned short>(3))).as_str()), "[  1]"},
      {to_std(format<"[{:w$}]">(1, arg<"w">(0)).as_str()), "[1]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);

  // The largest count still goes through.
  EXPECT_EQ(format<"{:w$}">("", arg<"w">(65535)).as_str().len(), 65535u);
}

// Counts travel in 16 bits: a larger (or negative) one panics where the record
// is built, whatever its type.
TEST(EncoderDeathTest, CountsAbove65535Panic) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  using vesk::fmt::arg;
  using vesk::fmt::format;
  EXPECT_DEATH((void)format<"{:w$}">(1, arg<"w">(65536)), "Formatting argument out of range");
  EXPECT_DEATH((void)format<"{:w$}">(1, arg<"w">(70000u)), "Formatting argument out of range");
  EXPECT_DEATH((void)format<"{:w$}">(1, arg<"w">(0x100000000ull)), "Formatting argument out of range");
  EXPECT_DEATH((void)format<"{:w$}">(1, arg<"w">(-1)), "Formatting argument out of range");
  EXPECT_DEATH((void)format<"{:.*}">(65536, "abc"), "Formatting argument out of range");
  EXPECT_DEATH((void)format<"{:.p$}">(1, arg<"p">(-65536ll)), "Formatting argument out of range");
}

}  // namespace
}  // namespace vesk_test
