// Decimal Display of the integer types, alone and through templates: the
// limits of every width, the boundaries of the digit groups, and the 16-digit
// chunks of 128-bit values.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "alloc/src/fmt/format.h"
#include "core/src/fmt/num.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"
#include "vesk/fmt/format.h"

namespace vesk_test {
namespace {

using vesk::i128;
using vesk::u128;
using vesk::core::fmt::Arguments;
using vesk::core::fmt::Display;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::Result;

// Calls the Display implementation directly with explicit options, while the tests that use
// formatted go through a format string.
template <class T>
std::string display(T value, const Opts& o = opts()) {
  return with_formatter(o, [&](Formatter& f) { return Display<T>::fmt(value, f); });
}

// The minimum of a signed type has a magnitude one above its maximum, so it cannot be negated in
// its own type: 9223372036854775808 fits only the unsigned one. LLONG_MIN + 1 is the first value
// where plain negation works.
TEST(IntDisplay, LimitsAndDigitGroups) {
  EXPECT_EQ(display(0u), "0");
  EXPECT_EQ(display(UINT_MAX), "4294967295");
  EXPECT_EQ(display(0), "0");
  EXPECT_EQ(display(-1), "-1");
  EXPECT_EQ(display(INT_MAX), "2147483647");
  EXPECT_EQ(display(INT_MIN), "-2147483648");

  // The values sit at the steps to 10, 19 and 20 digits. 1000000001 also has a run of zeros
  // inside, which would be lost if a lower group were printed without its leading zeros.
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

// Display and Debug of one value, which must agree.
struct Decimal {
  // Kept as two strings, so a failure shows which of the two forms is wrong.
  std::string display, debug;
};
template <class T>
Decimal decimal(const T& v) {
  return {formatted<"{}">(v), formatted<"{:?}">(v)};
}

// The rows for long and unsigned long expect 32-bit limits, so they hold where long has 32 bits.
// The u128 row for 2^64 shows that from_parts takes the high half first.
TEST(IntDisplay, LimitsOfEveryWidth) {
  const struct {
    const char* arg;
    // Filled while the table is built, since the rows have different integer types and cannot
    // share one value field.
    Decimal got;
    const char* want;
  } cases[] = {
      {"i8 min", decimal<signed char>(-128), "-128"},
      {"i8 max", decimal<signed char>(127), "127"},
      {"i8 -1", decimal<signed char>(-1), "-1"},
      {"i8 -10", decimal<signed char>(-10), "-10"},
      {"u8 max", decimal<unsigned char>(255), "255"},
      {"u8 100", decimal<unsigned char>(100), "100"},
      {"u8 9", decimal<unsigned char>(9), "9"},
      {"u8 10", decimal<unsigned char>(10), "10"},
      {"i16 min", decimal<short>(SHRT_MIN), "-32768"},
      {"i16 max", decimal<short>(SHRT_MAX), "32767"},
      {"u16 max", decimal<unsigned short>(USHRT_MAX), "65535"},
      {"u16 10000", decimal<unsigned short>(10000), "10000"},
      {"u16 9999", decimal<unsigned short>(9999), "9999"},
      {"u16 1000", decimal<unsigned short>(1000), "1000"},
      {"u16 999", decimal<unsigned short>(999), "999"},
      {"u16 10001", decimal<unsigned short>(10001), "10001"},
      {"i32 min", decimal<int>(INT_MIN), "-2147483648"},
      {"i32 max", decimal<int>(INT_MAX), "2147483647"},
      {"u32 max", decimal<unsigned>(UINT_MAX), "4294967295"},
      {"long min", decimal<long>(LONG_MIN), "-2147483648"},
      {"long max", decimal<long>(LONG_MAX), "2147483647"},
      {"unsigned long max", decimal<unsigned long>(ULONG_MAX), "4294967295"},
      {"i64 min", decimal<long long>(LLONG_MIN), "-9223372036854775808"},
      {"i64 max", decimal<long long>(LLONG_MAX), "9223372036854775807"},
      {"u64 max", decimal<unsigned long long>(ULLONG_MAX), "18446744073709551615"},
      {"i128 min", decimal(i128::min()), "-170141183460469231731687303715884105728"},
      {"i128 max", decimal(i128::max()), "170141183460469231731687303715884105727"},
      {"i128 -1", decimal(i128(-1)), "-1"},
      {"u128 max", decimal(u128::max()), "340282366920938463463374607431768211455"},
      {"u128 2^64", decimal(u128::from_parts(1, 0)), "18446744073709551616"},
      {"u128 2^64-1", decimal(u128(~uint64_t{0})), "18446744073709551615"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.display, c.want) << "'{}' of " << c.arg;
    EXPECT_EQ(c.got.debug, c.want) << "'{:?}' of " << c.arg;
  }
}

// Around every power of ten: the step from the four-digit groups to the pair
// and the single digit, and zeros inside a group.
TEST(IntDisplay, PowersOfTenBoundaries) {
  // The counter has 64 bits, so the step past 1000000000 gives 10000000000 and ends the loop. In
  // 32 bits it would wrap and go on.
  for (uint64_t p = 1; p <= 1000000000u; p *= 10) {
    // For p = 1000 these are 999, 1000, 1001 and 1101: one digit fewer, all zeros, a zero run
    // before the last digit, and a mix. The first round also covers 0, from p - 1.
    for (uint64_t v : {p - 1, p, p + 1, p + p / 10 + 1}) {
      if (v > UINT32_MAX) continue;
      EXPECT_EQ(formatted<"{}">(static_cast<uint32_t>(v)), std::to_string(v));
      if (v <= INT32_MAX) {
        EXPECT_EQ(formatted<"{}">(-static_cast<int>(v)), std::to_string(-static_cast<int>(v)));
      }
    }
  }
  // Has no end condition because the next power after 10^19 does not fit 64 bits; the check at the
  // bottom leaves the loop before that multiplication.
  for (uint64_t p = 1;; p *= 10) {
    for (uint64_t v : {p - 1, p, p + 1, p + p / 10 + 1}) {
      EXPECT_EQ(formatted<"{}">(v), std::to_string(v));
      // The same value as u128, so that small values are also tested where the upper 64 bits are
      // zero.
      EXPECT_EQ(formatted<"{}">(u128(v)), std::to_string(v));
      // Values around 10^19 are above the signed maximum and are skipped here; for the others the
      // negation below cannot overflow.
      if (v <= INT64_MAX) {
        long long negative = -static_cast<long long>(v);
        EXPECT_EQ(formatted<"{}">(negative), std::to_string(negative));
      }
    }
    // UINT64_MAX / 10 is 1844674407370955161. The power 10^18 is below it and goes on to 10^19,
    // which is above it and stops after its values are checked.
    if (p > UINT64_MAX / 10) break;
  }
}

// 128-bit values are split into 16-digit chunks: a chunk must print all its
// digits, leading zeros included, and the chunk boundaries must be exact.
TEST(IntDisplay, ChunksOf128BitValues) {
  // Builds the value digit by digit, so the expected text does not come from the code under test.
  // "12" gives 1, then 1 * 10 + 2 = 12. The input must be plain digits no larger than the u128
  // maximum, because nothing checks for overflow.
  auto from_decimal = [](const std::string& digits) {
    u128 v = 0;
    for (char c : digits) v = v * 10 + static_cast<uint64_t>(c - '0');
    return v;
  };
  // A whole chunk of zeros and a whole chunk of nines, the smallest and the largest remainder
  // modulo 10^16.
  const std::string z16(16, '0'), n16(16, '9');
  std::vector<std::string> values = {
      "9999999999999999",
      "10000000000000000",
      "10000000000000001",
      "10000000000000010",
      "99999999999999999999999999999999",
      "100000000000000000000000000000000",
      "100000000000000000000000000000001",
      "100000000000000000000000000000005",
      "100000000000000010000000000000000",
      "100000000000000010000000000000001",
      "123456700000000000000000000000000000000",
      "1234567" + z16 + "0000000000000001",
      "99999999999999999999999999999999999999",
      "100000000000000000000000000000000000000",
      "170141183460469231731687303715884105727",
      "170141183460469231731687303715884105728",
      "340282366920938463463374607431768211454",
      "340282366920938463463374607431768211455",
  };
  // k * 10^16 - 1, k * 10^16 and k * 10^16 + 1 for quotients of one and two
  // chunks, up to the largest quotient of a 128-bit value.
  for (size_t k = 1; k <= 38; ++k) {
    values.push_back(std::string(k, '9'));
    values.push_back("1" + std::string(k, '0'));
  }
  // The last entry is the u128 maximum without its final 16 digits. The maximum ends in
  // 4607431768211455, so this quotient still leaves room for a remainder of 0 or 1.
  for (std::string k : {"1", "2", "10", "9999999999999999", "10000000000000000", "10000000000000001",
                        "34028236692093846346336", "34028236692093846346337"}) {
    // Becomes k - 1 by subtraction on the text, since the larger quotients do not fit a 64-bit
    // integer.
    std::string below = k;
    // Borrows from the right: a '0' turns into '9' and the loop moves on, and the first other
    // digit is lowered by one and ends it. "10" becomes "09". The decrement inside the condition
    // lets the unsigned index reach 0 without wrapping.
    for (size_t i = below.size(); i-- > 0;) {
      if (below[i] != '0') {
        --below[i];
        break;
      }
      below[i] = '9';
    }
    // The borrow can leave one leading zero, which would not match the printed number: "09"
    // becomes "9". For k = "1" nothing remains, and the value below is just the sixteen nines.
    if (below[0] == '0') below.erase(0, 1);
    // Joining texts stands in for arithmetic: k - 1 followed by sixteen nines is k * 10^16 - 1.
    // For k = 2 that is 19999999999999999.
    values.push_back(below + n16);
    values.push_back(k + z16);
    values.push_back(k + "0000000000000001");
  }
  for (const std::string& text : values) {
    u128 v = from_decimal(text);
    EXPECT_EQ(formatted<"{}">(v), text);
    // Magnitudes up to and including 2^127 have a negative i128. The negation is done on the
    // unsigned value, where it wraps by definition, and the bits are then taken as signed, so the
    // minimum needs no special case.
    if (!(v > u128::from_parts(uint64_t{1} << 63, 0))) {
      i128 negative = i128::from_bits(-v);
      EXPECT_EQ(formatted<"{}">(negative), "-" + text);
    }
    // Strictly below 2^127 this time: the bits of 2^127 itself would read as the negative minimum.
    if (v < u128::from_parts(uint64_t{1} << 63, 0)) {
      EXPECT_EQ(formatted<"{}">(i128::from_bits(v)), text);
    }
  }
}

// Checks that the integer types hand their sign and digits to the padding correctly. For LLONG_MIN
// at width 22, the sign and 19 digits take 20 columns, so two zeros go between them.
TEST(IntDisplay, PaddingRules) {
  EXPECT_EQ(display(42, opts().width(5)), "   42");
  EXPECT_EQ(display(-42, opts().zero().width(5)), "-0042");
  EXPECT_EQ(display(42u, opts().plus().zero().width(5)), "+0042");
  EXPECT_EQ(display(7ll, opts().left().zero().width(5)), "00007");
  EXPECT_EQ(display(5ull, opts().plus()), "+5");
  EXPECT_EQ(display(LLONG_MIN, opts().zero().width(22)), "-009223372036854775808");
  // The 11 characters of INT_MIN leave four fills, two on each side; without the zero flag the
  // sign stays with its digits.
  EXPECT_EQ(display(INT_MIN, opts().fill('*').center().width(15)), "**-2147483648**");
  // The alternate form of decimal has no prefix.
  EXPECT_EQ(display(42, opts().alternate().width(4)), "  42");
}

TEST(IntDisplay, ThroughTemplates) {
  int forty_two = 42, minus = -42, seven = 7;
  // The placeholders below take these records in order, one each, so the order here decides which
  // value gets which options.
  std::vector<vesk::core::fmt::rt::Argument> records = {display_arg(forty_two), display_arg(minus),
                                                        display_arg(seven)};
  // The third placeholder asks for left alignment and zeros together; the zeros win, giving
  // "00007" and not "7    ".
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

  // The same rules through a format string and literals: the value -3 aligned left in 5 columns is
  // followed by three spaces.
  vesk::alloc::string::String s = vesk::fmt::format<"{:5}|{:+}|{:<5}|">(42, 5, -3);
  EXPECT_EQ(to_std(s), "   42|+5|-3   |");
}

}  // namespace
}  // namespace vesk_test
