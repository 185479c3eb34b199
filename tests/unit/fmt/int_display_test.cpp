// Decimal Display of the integer types, alone and through templates.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "alloc/src/fmt/format.h"
#include "core/src/fmt/num.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"
#include "vesk/fmt.h"

namespace vesk_test {
namespace {

using vesk::core::fmt::Arguments;
using vesk::core::fmt::Display;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::Result;

template <class T>
std::string display(T value, const Opts& o = opts()) {
  return with_formatter(o, [&](Formatter& f) { return Display<T>::fmt(value, f); });
}

TEST(IntDisplay, LimitsAndDigitGroups) {
  EXPECT_EQ(display(0u), "0");
  EXPECT_EQ(display(UINT_MAX), "4294967295");
  EXPECT_EQ(display(0), "0");
  EXPECT_EQ(display(-1), "-1");
  EXPECT_EQ(display(INT_MAX), "2147483647");
  EXPECT_EQ(display(INT_MIN), "-2147483648");

  const struct {
    unsigned long long value;
    const char* expected;
  } unsigned_cases[] = {
      {0ull, "0"},
      {999999999ull, "999999999"},
      {1000000000ull, "1000000000"},
      {1000000001ull, "1000000001"},
      {999999999999999999ull, "999999999999999999"},
      {1000000000000000000ull, "1000000000000000000"},
      {10000000000000000000ull, "10000000000000000000"},
      {ULLONG_MAX, "18446744073709551615"},
  };
  for (const auto& c : unsigned_cases) EXPECT_EQ(display(c.value), c.expected);

  const struct {
    long long value;
    const char* expected;
  } signed_cases[] = {
      {0ll, "0"},
      {-1000000000ll, "-1000000000"},
      {4294967296ll, "4294967296"},
      {LLONG_MAX, "9223372036854775807"},
      {LLONG_MIN, "-9223372036854775808"},
      {LLONG_MIN + 1, "-9223372036854775807"},
  };
  for (const auto& c : signed_cases) EXPECT_EQ(display(c.value), c.expected);
}

TEST(IntDisplay, PaddingRules) {
  EXPECT_EQ(display(42, opts().width(5)), "   42");
  EXPECT_EQ(display(-42, opts().zero().width(5)), "-0042");
  EXPECT_EQ(display(42u, opts().plus().zero().width(5)), "+0042");
  EXPECT_EQ(display(7ll, opts().left().zero().width(5)), "00007");
  EXPECT_EQ(display(5ull, opts().plus()), "+5");
  EXPECT_EQ(display(LLONG_MIN, opts().zero().width(22)), "-009223372036854775808");
  EXPECT_EQ(display(INT_MIN, opts().fill('*').center().width(15)), "**-2147483648**");
  // The alternate form of decimal has no prefix.
  EXPECT_EQ(display(42, opts().alternate().width(4)), "  42");
}

TEST(IntDisplay, ThroughTemplates) {
  int forty_two = 42, minus = -42, seven = 7;
  std::vector<vesk::core::fmt::rt::Argument> records = {display_arg(forty_two), display_arg(minus),
                                                        display_arg(seven)};
  std::vector<uint8_t> bytes = TemplateBuilder()
                                   .lit("[")
                                   .placeholder(opts().width(5))
                                   .lit("|")
                                   .placeholder(opts().zero().width(5))
                                   .lit("|")
                                   .placeholder(opts().left().zero().width(5))
                                   .lit("]")
                                   .end();
  Written r = run(Arguments::new_template(bytes.data(), records.data()));
  EXPECT_EQ(r.result, Result::Ok);
  EXPECT_EQ(r.sink.out, "[   42|-0042|00007]");

  vesk::alloc::string::String s = vesk::fmt::format<"{:5}|{:+}|{:<5}|">(42, 5, -3);
  EXPECT_EQ(to_std(s), "   42|+5|-3   |");
}

}  // namespace
}  // namespace vesk_test
