// Integer formatting beyond plain decimal, through the encoder and the
// engine: the radix traits at every width (the bit pattern of negative
// values), prefixes and zero padding, hexadecimal Debug, scientific notation
// with its rounding and added zeros, zero in every form, format_into, and
// Debug of atomics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/src/fmt/num.h"
#include "core/src/sync/atomic.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"
#include "vesk/fmt/format.h"

namespace vesk_test {
namespace {

using vesk::i128;
using vesk::u128;
using vesk::core::fmt::Debug;
using vesk::core::fmt::Display;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::FormattingOptions;
using vesk::core::fmt::LowerExp;
using vesk::core::fmt::LowerHex;
using vesk::core::fmt::NumBuffer;
using vesk::core::fmt::Result;
using vesk::core::fmt::UpperExp;
namespace flags = vesk::core::fmt::flags;

// One formatted placeholder: its format, the argument as written, what
// the engine produced and what it should.
struct Case {
  // These pointers only label a failure message. FMT_CASE fills them from string literals, so they
  // stay valid for the whole run without a copy.
  const char* format;
  const char* arg;
  // Filled while the Case is being built, so a whole table has already gone through the formatter
  // before check() compares its first row.
  std::string got;
  std::string want;
};
// The format becomes a template argument, so it must be a literal known at compile time. #value
// keeps the argument as spelled, without expanding macros, so a failure names INT_MIN and not its
// expansion. The value is still evaluated once, because the # use only makes text. A bare comma in
// the value would split the macro argument; commas inside parentheses, as in dec128(rep(38, '9')),
// do no harm.
#define FMT_CASE(format, value, expected) \
  Case { format, #value, formatted<format>(value), expected }

// EXPECT_EQ does not stop at a mismatch, so one run reports all the wrong rows of a table.
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << "'" << c.format << "' of " << c.arg;
}

// Keeps long expected strings countable: "1" + rep(7, '0') is the eight binary digits of the i8
// minimum.
std::string rep(size_t n, char c) { return std::string(n, c); }
std::string upper(std::string s) {
  // std::toupper is undefined for negative values other than EOF, so each character goes in as
  // unsigned char. Decimal digits pass through unchanged: "5a" becomes "5A".
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// A 128-bit value from its decimal text (a leading '-' for i128).
u128 dec128(const std::string& digits) {
  // Each step shifts the value one decimal place and adds a digit: "407" goes through 4, 40 and
  // 407. Nothing checks the characters or the range, so callers must pass plain digits of a value
  // below 2^128. Empty text gives 0.
  u128 v = 0;
  for (char c : digits) v = v * 10 + static_cast<uint64_t>(c - '0');
  return v;
}
i128 dec_i128(const std::string& text) {
  // The magnitude is parsed without a sign and negated modulo 2^128, which gives the two's
  // complement bits directly: "-1" becomes 1, then 2^128 - 1, which read as an i128 is -1.
  if (text[0] == '-') return i128::from_bits(-dec128(text.substr(1)));
  return i128::from_bits(dec128(text));
}

// At namespace scope the limits can be used in the capture-free lambdas further down, and FMT_CASE
// shows their short names in failures.
const u128 kU128Max = u128::max();
const i128 kI128Min = i128::min();
const i128 kI128Max = i128::max();

// Every radix form of one value, with and without '#', and the hexadecimal
// Debug forms, which must agree with them.
struct RadixForms {
  // The order of the members matters, because radix_forms fills this aggregate by position. They
  // are all strings, so exchanging two of them would still compile and would compare the wrong
  // forms.
  std::string x, X, o, b, alt_x, alt_X, alt_o, alt_b, debug_x, debug_X, alt_debug_x, alt_debug_X;
};
// T decides how many bits a negative value shows, so the rows name it explicitly for built-in
// types: radix_forms<signed char>(-1) gives ff, while the same -1 as an int gives ffffffff.
template <class T>
RadixForms radix_forms(T v) {
  // The '#' forms follow the plain ones in the same order of traits, and the Debug forms come
  // last; keep this in step with the members of RadixForms.
  return {formatted<"{:x}">(v),  formatted<"{:X}">(v),  formatted<"{:o}">(v),   formatted<"{:b}">(v),
          formatted<"{:#x}">(v), formatted<"{:#X}">(v), formatted<"{:#o}">(v),  formatted<"{:#b}">(v),
          formatted<"{:x?}">(v), formatted<"{:X?}">(v), formatted<"{:#x?}">(v), formatted<"{:#X?}">(v)};
}

// The leading octal digit depends on how many bits are left over after groups of three. 8 bits are
// 3 + 3 + 2, so all ones print as 377; 16 bits leave one bit, giving 177777; 32 bits leave two,
// giving a 3 and ten 7s; 64 bits leave one, giving a 1 and 21 7s; 128 bits leave two, giving a 3
// and 42 7s.
TEST(IntRadix, BitPatternAtEveryWidth) {
  // A row states three expected strings, and the loop derives the other nine forms from them. The
  // rows for long and unsigned long expect 32 bits, as on Windows, so they hold only where long
  // has that width.
  const struct {
    const char* arg;
    RadixForms forms;
    std::string hex, octal, binary;
  } cases[] = {
      {"i8 -1", radix_forms<signed char>(-1), "ff", "377", rep(8, '1')},
      {"i8 min", radix_forms<signed char>(-128), "80", "200", "1" + rep(7, '0')},
      {"i8 max", radix_forms<signed char>(127), "7f", "177", rep(7, '1')},
      {"i8 90", radix_forms<signed char>(90), "5a", "132", "1011010"},
      {"u8 max", radix_forms<unsigned char>(255), "ff", "377", rep(8, '1')},
      {"u8 90", radix_forms<unsigned char>(90), "5a", "132", "1011010"},
      {"i16 -1", radix_forms<short>(-1), "ffff", "177777", rep(16, '1')},
      {"i16 min", radix_forms<short>(SHRT_MIN), "8000", "100000", "1" + rep(15, '0')},
      {"i16 max", radix_forms<short>(SHRT_MAX), "7fff", "77777", rep(15, '1')},
      {"i16 0x1234", radix_forms<short>(0x1234), "1234", "11064", "1001000110100"},
      {"u16 max", radix_forms<unsigned short>(USHRT_MAX), "ffff", "177777", rep(16, '1')},
      {"u16 0xbeef", radix_forms<unsigned short>(0xBEEF), "beef", "137357", "1011111011101111"},
      {"i32 -1", radix_forms<int>(-1), "ffffffff", "37777777777", rep(32, '1')},
      {"i32 min", radix_forms<int>(INT_MIN), "80000000", "20000000000", "1" + rep(31, '0')},
      {"i32 max", radix_forms<int>(INT_MAX), "7fffffff", "17777777777", rep(31, '1')},
      {"i32 0x12345678", radix_forms<int>(0x12345678), "12345678", "2215053170",
       "10010001101000101011001111000"},
      {"u32 max", radix_forms<unsigned>(UINT_MAX), "ffffffff", "37777777777", rep(32, '1')},
      {"u32 0xdeadbeef", radix_forms<unsigned>(0xDEADBEEFu), "deadbeef", "33653337357",
       "11011110101011011011111011101111"},
      {"long -1", radix_forms<long>(-1), "ffffffff", "37777777777", rep(32, '1')},
      {"long min", radix_forms<long>(LONG_MIN), "80000000", "20000000000", "1" + rep(31, '0')},
      {"unsigned long max", radix_forms<unsigned long>(ULONG_MAX), "ffffffff", "37777777777", rep(32, '1')},
      {"i64 -1", radix_forms<long long>(-1), rep(16, 'f'), "1" + rep(21, '7'), rep(64, '1')},
      {"i64 min", radix_forms<long long>(LLONG_MIN), "8" + rep(15, '0'), "1" + rep(21, '0'),
       "1" + rep(63, '0')},
      {"i64 max", radix_forms<long long>(LLONG_MAX), "7" + rep(15, 'f'), rep(21, '7'), rep(63, '1')},
      {"i64 0x0123456789abcdef", radix_forms<long long>(0x0123456789ABCDEFll), "123456789abcdef",
       "4432126361152746757", "100100011010001010110011110001001101010111100110111101111"},
      {"u64 max", radix_forms<unsigned long long>(ULLONG_MAX), rep(16, 'f'), "1" + rep(21, '7'),
       rep(64, '1')},
      {"u64 0xfedcba9876543210", radix_forms<unsigned long long>(0xFEDCBA9876543210ull), "fedcba9876543210",
       "1773345651416625031020", "1111111011011100101110101001100001110110010101000011001000010000"},
      {"i128 -1", radix_forms(i128(-1)), rep(32, 'f'), "3" + rep(42, '7'), rep(128, '1')},
      {"i128 min", radix_forms(kI128Min), "8" + rep(31, '0'), "2" + rep(42, '0'), "1" + rep(127, '0')},
      {"i128 max", radix_forms(kI128Max), "7" + rep(31, 'f'), "1" + rep(42, '7'), rep(127, '1')},
      {"u128 max", radix_forms(kU128Max), rep(32, 'f'), "3" + rep(42, '7'), rep(128, '1')},
      {"u128 0x0123456789abcdef_fedcba9876543210",
       radix_forms(u128::from_parts(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull)),
       "123456789abcdeffedcba9876543210", "11064254742325715737773345651416625031020",
       "100100011010001010110011110001001101010111100110111101111"
       "1111111011011100101110101001100001110110010101000011001000010000"},
      {"u128 2^64", radix_forms(u128::from_parts(1, 0)), "1" + rep(16, '0'), "2" + rep(21, '0'),
       "1" + rep(64, '0')},
  };
  // The forms were computed while the table was initialized; the loop only compares, and goes on
  // after a mismatch.
  for (const auto& c : cases) {
    const RadixForms& f = c.forms;
    EXPECT_EQ(f.x, c.hex) << "'{:x}' of " << c.arg;
    // Upper case changes the digits alone, so the expected text comes from the same hex column.
    EXPECT_EQ(f.X, upper(c.hex)) << "'{:X}' of " << c.arg;
    EXPECT_EQ(f.o, c.octal) << "'{:o}' of " << c.arg;
    EXPECT_EQ(f.b, c.binary) << "'{:b}' of " << c.arg;
    EXPECT_EQ(f.alt_x, "0x" + c.hex) << "'{:#x}' of " << c.arg;
    // The prefix is added after upper() has run, because its x stays lower case for {:X} as well:
    // 0xFF, not 0XFF.
    EXPECT_EQ(f.alt_X, "0x" + upper(c.hex)) << "'{:#X}' of " << c.arg;
    EXPECT_EQ(f.alt_o, "0o" + c.octal) << "'{:#o}' of " << c.arg;
    EXPECT_EQ(f.alt_b, "0b" + c.binary) << "'{:#b}' of " << c.arg;
    // Hexadecimal Debug shows the bit pattern and no minus sign, so i8 -1 is ff here too, although
    // plain {:?} would print -1.
    EXPECT_EQ(f.debug_x, c.hex) << "'{:x?}' of " << c.arg;
    EXPECT_EQ(f.debug_X, upper(c.hex)) << "'{:X?}' of " << c.arg;
    EXPECT_EQ(f.alt_debug_x, "0x" + c.hex) << "'{:#x?}' of " << c.arg;
    EXPECT_EQ(f.alt_debug_X, "0x" + upper(c.hex)) << "'{:#X?}' of " << c.arg;
  }
}

// The width counts sign and prefix as well as digits. For {:#010x} of 255 the prefix and ff take
// four places, leaving six zeros: 0x000000ff. With '+' five places are taken, so five zeros
// remain: +0x00000ff. A width is a minimum: {:#03x} still prints the four characters of 0xff.
TEST(IntRadix, PrefixesSignsAndPadding) {
  // Centring an odd remainder puts the extra fill on the right: 0o10 in width 9 leaves five
  // places, two before and three after. The i128 minimum has 39 digits and a minus sign, so width
  // 45 adds five zeros, and they go after the sign.
  check({
      FMT_CASE("{:#b}", 5, "0b101"),
      FMT_CASE("{:#o}", 8, "0o10"),
      FMT_CASE("{:#X}", 255, "0xFF"),
      FMT_CASE("{:#010x}", 255, "0x000000ff"),
      FMT_CASE("{:#06x}", 255, "0x00ff"),
      FMT_CASE("{:#04x}", 255, "0xff"),
      FMT_CASE("{:#03x}", 255, "0xff"),
      FMT_CASE("{:08x}", 255, "000000ff"),
      FMT_CASE("{:#010b}", 5, "0b00000101"),
      FMT_CASE("{:#010o}", 8, "0o00000010"),
      FMT_CASE("{:#010x}", static_cast<signed char>(-1), "0x000000ff"),
      FMT_CASE("{:#010x}", -1, "0xffffffff"),
      FMT_CASE("{:#012X}", -1, "0x00FFFFFFFF"),
      FMT_CASE("{:#036x}", kU128Max, "0x00" + rep(32, 'f')),
      // The radix forms are never negative, so '+' applies to them too.
      FMT_CASE("{:+x}", static_cast<signed char>(-1), "+ff"),
      FMT_CASE("{:+#010x}", 255, "+0x00000ff"),
      FMT_CASE("{:+#b}", 0u, "+0b0"),
      // Without zero padding, fill and alignment go around sign and prefix.
      FMT_CASE("{:#8x}", 255, "    0xff"),
      FMT_CASE("{:<#8x}", 255, "0xff    "),
      FMT_CASE("{:^#9o}", 8, "  0o10   "),
      FMT_CASE("{:*>#10b}", 5, "*****0b101"),
      FMT_CASE("{:_<+#8X}", 171, "+0xAB___"),
      // Zero padding overrides alignment and fill.
      FMT_CASE("{:<#010x}", 255, "0x000000ff"),
      FMT_CASE("{:*^#010x}", 255, "0x000000ff"),
      // Decimal: the sign goes before the zeros; '#' adds nothing.
      FMT_CASE("{:+05}", 42, "+0042"),
      FMT_CASE("{:05}", -42, "-0042"),
      FMT_CASE("{:+05}", -42, "-0042"),
      FMT_CASE("{:05}", static_cast<signed char>(-128), "-0128"),
      FMT_CASE("{:04}", static_cast<signed char>(-128), "-128"),
      FMT_CASE("{:+}", 0, "+0"),
      FMT_CASE("{:#6}", static_cast<short>(-7), "    -7"),
      FMT_CASE("{:045}", kI128Min, "-00000170141183460469231731687303715884105728"),
      FMT_CASE("{:+}", kU128Max, "+340282366920938463463374607431768211455"),
      // A precision does not apply to integers.
      FMT_CASE("{:.3}", 42, "42"),
      FMT_CASE("{:8.3}", 42, "      42"),
      FMT_CASE("{:.1x}", 255u, "ff"),
  });
}

// Debug takes sign, width, fill and zero padding like Display; the x? and X? flags change only the
// digits. '#' brings a prefix with those flags and nothing without them, so {:#?} of 255 is plain
// 255. A negative value needs the width of its own type: -1 as a short is ffff.
TEST(IntDebug, DecimalOrHexByFlag) {
  check({
      FMT_CASE("{:x?}", 255, "ff"),
      FMT_CASE("{:#x?}", 255, "0xff"),
      FMT_CASE("{:X?}", 255, "FF"),
      FMT_CASE("{:#X?}", 255, "0xFF"),
      FMT_CASE("{:?}", 255, "255"),
      FMT_CASE("{:#?}", 255, "255"),
      FMT_CASE("{:?}", -255, "-255"),
      FMT_CASE("{:+?}", 5, "+5"),
      FMT_CASE("{:05?}", -5, "-0005"),
      FMT_CASE("{:>6?}", 42u, "    42"),
      FMT_CASE("{:x?}", static_cast<short>(-1), "ffff"),
      FMT_CASE("{:X?}", static_cast<signed char>(-2), "FE"),
      FMT_CASE("{:x?}", -1ll, rep(16, 'f')),
      FMT_CASE("{:X?}", i128(-1), rep(32, 'F')),
      FMT_CASE("{:?}", kI128Min, "-170141183460469231731687303715884105728"),
      FMT_CASE("{:?}", kU128Max, "340282366920938463463374607431768211455"),
      FMT_CASE("{:#10x?}", 255, "      0xff"),
      FMT_CASE("{:#010x?}", 255, "0x000000ff"),
      FMT_CASE("{:08X?}", 255ull, "000000FF"),
      FMT_CASE("{:+x?}", -1, "+ffffffff"),
  });
}

TEST(IntDebug, LowerHexFlagWinsOverUpper) {
  // The encoder cannot set both flags; a hand-made formatter can.
  std::string text = with_formatter(opts().with(flags::DEBUG_LOWER_HEX | flags::DEBUG_UPPER_HEX),
                                    [](Formatter& f) { return Debug<int>::fmt(0xAB, f); });
  // 0xAB has two letter digits, so the three possible outcomes differ: ab for the lower-case flag,
  // AB for the upper-case one and 171 if both were ignored.
  EXPECT_EQ(text, "ab");
}

// Debug of an atomic must print like Debug of the integer it holds, with flags and width passed
// on. -42 as 32 bits is 2^32 - 42, hence ffffffd6, and {:>5?} pads the three characters of -42
// with two spaces.
TEST(IntDebug, AtomicsPrintTheirValue) {
  vesk::core::sync::atomic::Atomic<int> a(-42);
  vesk::core::sync::atomic::Atomic<unsigned char> b(255);
  // The 64-bit minimum is the value whose magnitude does not fit its own signed type.
  vesk::core::sync::atomic::Atomic<long long> c(LLONG_MIN);
  check({
      FMT_CASE("{:?}", a, "-42"),
      FMT_CASE("{:x?}", a, "ffffffd6"),
      FMT_CASE("{:>5?}", a, "  -42"),
      FMT_CASE("{:?}", b, "255"),
      FMT_CASE("{:#X?}", b, "0xFF"),
      FMT_CASE("{:?}", c, "-9223372036854775808"),
  });
}

// Trailing zeros move out of the digits, while inner ones stay: 1200 is 1.2e3 but 101 is 1.01e2.
// The exponent is the digit count minus one, and a single remaining digit gets no point, so 10 is
// 1e1. '#' changes nothing here.
TEST(IntExp, ScientificNotation) {
  // The 128-bit rows check digits on both sides of the 64-bit range: 12, thirty zeros and a 5 make
  // 33 digits, so the exponent is 32 and none of the inner zeros may be lost. Zero padding goes
  // between sign and digits: -5e0 has four characters, so {:08e} adds four zeros after the minus.
  check({
      FMT_CASE("{:e}", 1200, "1.2e3"),
      FMT_CASE("{:e}", 1, "1e0"),
      FMT_CASE("{:e}", 0, "0e0"),
      FMT_CASE("{:E}", 1500, "1.5E3"),
      FMT_CASE("{:e}", 10, "1e1"),
      FMT_CASE("{:e}", 101, "1.01e2"),
      FMT_CASE("{:e}", -5, "-5e0"),
      FMT_CASE("{:+e}", 5, "+5e0"),
      FMT_CASE("{:#e}", 1200, "1.2e3"),
      FMT_CASE("{:e}", 1234567890, "1.23456789e9"),
      // Exponents of two digits.
      FMT_CASE("{:e}", 10000000000ll, "1e10"),
      FMT_CASE("{:E}", 12345678901ll, "1.2345678901E10"),
      FMT_CASE("{:e}", ULLONG_MAX, "1.8446744073709551615e19"),
      FMT_CASE("{:e}", LLONG_MIN, "-9.223372036854775808e18"),
      FMT_CASE("{:e}", kU128Max, "3.40282366920938463463374607431768211455e38"),
      FMT_CASE("{:E}", kI128Min, "-1.70141183460469231731687303715884105728E38"),
      FMT_CASE("{:e}", dec128("1" + rep(38, '0')), "1e38"),
      FMT_CASE("{:e}", dec128("1" + rep(20, '0')), "1e20"),
      FMT_CASE("{:e}", dec128("12" + rep(30, '0') + "5"), "1.20000000000000000000000000000005e32"),
      // Every width.
      FMT_CASE("{:e}", static_cast<signed char>(-128), "-1.28e2"),
      FMT_CASE("{:e}", static_cast<unsigned char>(255), "2.55e2"),
      FMT_CASE("{:e}", static_cast<short>(SHRT_MIN), "-3.2768e4"),
      FMT_CASE("{:E}", static_cast<unsigned short>(USHRT_MAX), "6.5535E4"),
      FMT_CASE("{:e}", INT_MIN, "-2.147483648e9"),
      FMT_CASE("{:e}", UINT_MAX, "4.294967295e9"),
      FMT_CASE("{:e}", -1l, "-1e0"),
      FMT_CASE("{:e}", 4000000000ul, "4e9"),
      // Padding of the plain form goes through the integer rules.
      FMT_CASE("{:>8e}", 1200, "   1.2e3"),
      FMT_CASE("{:<8e}", -5, "-5e0    "),
      FMT_CASE("{:08e}", -5, "-00005e0"),
      FMT_CASE("{:+08.1e}", 125, "+001.2e2"),
  });
}

// Only an exact half looks at the last kept digit. 125 with one decimal keeps 12 and drops 5, a
// tie, and 2 is even, so it stays 1.2e2; 135 keeps 13, which is odd, and becomes 1.4e2. 1251 drops
// 51, more than half, so it rounds up to 1.3e3 whatever the parity. The same split gives 2e2 for
// 250 but 3e2 for 251.
TEST(IntExp, PrecisionRoundsHalfToEven) {
  // Rounding works on the magnitude and the sign is put back: -125 without decimals drops 25, less
  // than half, and gives -1e2. 99 and 95 both carry from 9 to 10, so one digit remains and the
  // exponent grows from 1 to 2. The largest u128 with 37 decimals drops a single 5 after an odd 5,
  // a tie at full length that ends in 6.
  check({
      FMT_CASE("{:.1e}", 125, "1.2e2"),
      FMT_CASE("{:.1e}", 135, "1.4e2"),
      FMT_CASE("{:.1e}", 1251, "1.3e3"),
      FMT_CASE("{:.1e}", 145, "1.4e2"),
      FMT_CASE("{:.1e}", 155, "1.6e2"),
      FMT_CASE("{:.1e}", 150, "1.5e2"),
      FMT_CASE("{:.0e}", 99, "1e2"),
      FMT_CASE("{:.0e}", 25, "2e1"),
      FMT_CASE("{:.0e}", 35, "4e1"),
      FMT_CASE("{:.0e}", 15, "2e1"),
      FMT_CASE("{:.0e}", 45, "4e1"),
      FMT_CASE("{:.0e}", 95, "1e2"),
      FMT_CASE("{:.0e}", 250, "2e2"),
      FMT_CASE("{:.0e}", 251, "3e2"),
      FMT_CASE("{:.0e}", 350, "4e2"),
      FMT_CASE("{:.0e}", 5, "5e0"),
      FMT_CASE("{:.0e}", 1200, "1e3"),
      FMT_CASE("{:.1e}", 1200, "1.2e3"),
      FMT_CASE("{:.2e}", 1200, "1.20e3"),
      FMT_CASE("{:.0e}", static_cast<signed char>(-125), "-1e2"),
      FMT_CASE("{:.0e}", static_cast<unsigned char>(250), "2e2"),
      // A carry that adds a digit moves the exponent, into two digits here.
      FMT_CASE("{:.1e}", 9999999999ll, "1.0e10"),
      FMT_CASE("{:.1e}", 9999999999999999999ull, "1.0e19"),
      FMT_CASE("{:.3e}", ULLONG_MAX, "1.845e19"),
      FMT_CASE("{:.18e}", ULLONG_MAX, "1.844674407370955162e19"),
      FMT_CASE("{:.0e}", kU128Max, "3e38"),
      FMT_CASE("{:.2e}", kU128Max, "3.40e38"),
      FMT_CASE("{:.37e}", kU128Max, "3.4028236692093846346337460743176821146e38"),
      FMT_CASE("{:.0e}", dec128(rep(38, '9')), "1e38"),
      FMT_CASE("{:.1E}", kI128Min, "-1.7E38"),
  });
}

// A precision beyond the digits of the value appends zeros before the exponent. The largest u128
// has 38 decimals, so {:.40e} adds two.
TEST(IntExp, AddedZerosAndTheirPadding) {
  // Added zeros count towards the width. With 150 decimals -5 takes 155 characters, so width 160
  // leaves five spaces. In {:010.3e} the text -5.000e0 has eight, so two padding zeros go after
  // the sign, giving -005.000e0; {:05.3e} is already too long and stays as it is.
  check({
      FMT_CASE("{:.3e}", 1200, "1.200e3"),
      FMT_CASE("{:.5e}", 1200, "1.20000e3"),
      FMT_CASE("{:.2e}", 1, "1.00e0"),
      FMT_CASE("{:.2e}", 0, "0.00e0"),
      FMT_CASE("{:.0e}", 0, "0e0"),
      FMT_CASE("{:.3E}", -5, "-5.000E0"),
      FMT_CASE("{:.40e}", kU128Max, "3.4028236692093846346337460743176821145500e38"),
      FMT_CASE("{:.20e}", ULLONG_MAX, "1.84467440737095516150e19"),
      FMT_CASE("{:.150e}", 5, "5." + rep(150, '0') + "e0"),
      FMT_CASE("{:>160.150E}", -5, rep(5, ' ') + "-5." + rep(150, '0') + "E0"),
      FMT_CASE("{:010.3e}", -5, "-005.000e0"),
      FMT_CASE("{:010.3e}", 5, "0005.000e0"),
      FMT_CASE("{:+010.2e}", 5, "+0005.00e0"),
      FMT_CASE("{:05.3e}", -5, "-5.000e0"),
      FMT_CASE("{:+.2e}", 5, "+5.00e0"),
      FMT_CASE("{:>10.3e}", 5, "   5.000e0"),
      FMT_CASE("{:10.3e}", -5, "  -5.000e0"),
      FMT_CASE("{:<10.3e}", 5, "5.000e0   "),
      FMT_CASE("{:^11.3e}", 5, "  5.000e0  "),
      FMT_CASE("{:*^12.3e}", -5, "**-5.000e0**"),
  });
}

// Zero has no non-zero digit, so a digit loop that merely stops at zero would print nothing; each
// form must still write one digit, and the exponent is 0.
TEST(IntZero, EveryFormAndWidth) {
  // One expected list serves all the types, because zero looks the same at each width. The entries
  // are matched by position with the formats in the lambda below.
  const std::vector<std::string> want = {"0",   "0",   "0",   "0",   "0",   "0",      "0e0", "0E0",
                                         "0x0", "0x0", "0o0", "0b0", "0x0", "0.00e0", "000"};
  // A generic lambda keeps the argument's own type, so forms(static_cast<short>(0)) reaches the
  // formatter as a short and not as an int.
  auto forms = [](auto v) {
    return std::vector<std::string>{formatted<"{}">(v),     formatted<"{:?}">(v),   formatted<"{:x}">(v),
                                    formatted<"{:X}">(v),   formatted<"{:o}">(v),   formatted<"{:b}">(v),
                                    formatted<"{:e}">(v),   formatted<"{:E}">(v),   formatted<"{:#x}">(v),
                                    formatted<"{:#X}">(v),  formatted<"{:#o}">(v),  formatted<"{:#b}">(v),
                                    formatted<"{:#x?}">(v), formatted<"{:.2e}">(v), formatted<"{:03}">(v)};
  };
  const struct {
    const char* type;
    std::vector<std::string> got;
  } cases[] = {
      {"signed char", forms(static_cast<signed char>(0))},
      {"unsigned char", forms(static_cast<unsigned char>(0))},
      {"short", forms(static_cast<short>(0))},
      {"unsigned short", forms(static_cast<unsigned short>(0))},
      {"int", forms(0)},
      {"unsigned", forms(0u)},
      {"long", forms(0l)},
      {"unsigned long", forms(0ul)},
      {"long long", forms(0ll)},
      {"unsigned long long", forms(0ull)},
      {"i128", forms(i128(0))},
      {"u128", forms(u128(0))},
  };
  // Whole vectors are compared, so a failure shows all the forms of that type; count along the
  // list to find the format.
  for (const auto& c : cases) EXPECT_EQ(c.got, want) << c.type;
}

// Formatting fails only when the sink does: every failing call makes the whole
// call fail, and the text accepted before it is the start of the full text.
// After a success the options are as before, zero padding included.
TEST(IntFormatErrors, SinkFailureIsReturned) {
  // Each row pairs options with a direct trait call, chosen to reach different shapes of output:
  // sign and zeros, fill, prefix, 128-bit digits, rounding to a precision, and added zeros with
  // padding around them.
  const struct {
    const char* name;
    Opts options;
    // The call takes the formatter as a parameter, so the same formatting can be repeated on the
    // complete sink and on each failing one. std::function gives the different lambdas one type
    // for the table.
    std::function<Result(Formatter&)> call;
  } cases[] = {
      {"'{:05}' of -42", opts().zero().width(5), [](Formatter& f) { return Display<int>::fmt(-42, f); }},
      {"'{:>8}' of 7", opts().right().width(8), [](Formatter& f) { return Display<int>::fmt(7, f); }},
      {"'{:#010x}' of 255", opts().alternate().zero().width(10),
       [](Formatter& f) { return LowerHex<int>::fmt(255, f); }},
      {"'{:?}' of i128 min", opts(), [](Formatter& f) { return Debug<i128>::fmt(kI128Min, f); }},
      {"'{:+08e}' of 1200", opts().plus().zero().width(8),
       [](Formatter& f) { return LowerExp<int>::fmt(1200, f); }},
      {"'{:010.3e}' of -5", opts().zero().width(10).precision(3),
       [](Formatter& f) { return LowerExp<int>::fmt(-5, f); }},
      {"'{:+.2e}' of 5", opts().plus().precision(2), [](Formatter& f) { return LowerExp<int>::fmt(5, f); }},
      {"'{:*^80.70E}' of u128 max", opts().fill('*').center().width(80).precision(70),
       [](Formatter& f) { return UpperExp<u128>::fmt(kU128Max, f); }},
      {"'{:0100.70e}' of -1", opts().zero().width(100).precision(70),
       [](Formatter& f) { return LowerExp<long long>::fmt(-1, f); }},
  };
  for (const auto& c : cases) {
    // The successful run comes first, because its number of calls is the number of places where a
    // failure can be provoked.
    RecordingSink full;
    Formatter f(vesk::core::fmt::as_dyn_write(full), c.options);
    // Taken by value, so a change that the call leaves behind in the formatter shows up in the
    // comparison.
    const FormattingOptions before = f.options();
    // This has to be an ASSERT: after a failed first run the recorded calls and text would be no
    // measure for the loop below.
    ASSERT_EQ(c.call(f), Result::Ok) << c.name;
    EXPECT_EQ(f.options().flags, before.flags) << c.name;
    EXPECT_EQ(f.options().width, before.width) << c.name;
    EXPECT_EQ(f.options().precision, before.precision) << c.name;
    // A text written in three calls is tried three times, with the failure at call 0, 1 and 2.
    for (size_t k = 0; k < full.calls.size(); ++k) {
      RecordingSink failing(static_cast<int>(k));
      // A new formatter for each attempt, so options left over from an earlier failed call cannot
      // influence this one.
      Formatter g(vesk::core::fmt::as_dyn_write(failing), c.options);
      EXPECT_EQ(c.call(g), Result::Err) << c.name << ", failing at call " << k;
      // Calls 0 to k make k + 1, the failing one included. A larger count means the code went on
      // writing after an error.
      EXPECT_EQ(failing.calls.size(), k + 1) << c.name << ": calls after the failing one";
      // compare() also differs if the failing sink somehow holds more text than the complete one,
      // because the longer string is then unequal to the whole of it.
      EXPECT_EQ(full.out.compare(0, failing.out.size(), failing.out), 0)
          << c.name << ", failing at call " << k;
    }
  }
}

// format_into: the text, and whether it ends exactly at the buffer's end.
struct Into {
  // The result must outlive the buffer that into() formats in, so the text is an own string and
  // the position is reduced to a bool.
  std::string text;
  bool at_end;
};
template <class T>
Into into(T v) {
  NumBuffer buf;
  // The returned text points into buf, a local, so both facts about it are worked out before the
  // function returns.
  vesk::Str s = vesk::core::fmt::num::format_into(v, buf);
  // Both sides are one-past-the-end pointers: the end of the text and the end of the buffer array.
  // The cast only gives them the same type.
  return {to_std(s), reinterpret_cast<const vesk::u8*>(s.data()) + s.len() == buf.buf + sizeof buf.buf};
}

// The text has to end at the buffer's end whatever its length, so the start moves: "0" begins at
// the last byte and "-128" four bytes before the end.
TEST(FormatInto, EveryTypeRightAligned) {
  // The minimum rows need a magnitude that the signed type cannot hold, such as 128 for an i8.
  // 10^32 + 1 has 31 zeros between its two ones, so zeros inside the number must be written and
  // not skipped. 10^19 is above the i64 maximum and tests the top of the unsigned range.
  const struct {
    const char* arg;
    Into got;
    std::string want;
  } cases[] = {
      {"i8 min", into<signed char>(-128), "-128"},
      {"i8 max", into<signed char>(127), "127"},
      {"i8 -1", into<signed char>(-1), "-1"},
      {"u8 0", into<unsigned char>(0), "0"},
      {"u8 max", into<unsigned char>(255), "255"},
      {"i16 min", into<short>(SHRT_MIN), "-32768"},
      {"i16 max", into<short>(SHRT_MAX), "32767"},
      {"u16 max", into<unsigned short>(USHRT_MAX), "65535"},
      {"u16 1000", into<unsigned short>(1000), "1000"},
      {"i32 min", into<int>(INT_MIN), "-2147483648"},
      {"i32 0", into<int>(0), "0"},
      {"u32 max", into<unsigned>(UINT_MAX), "4294967295"},
      {"long min", into<long>(LONG_MIN), "-2147483648"},
      {"long -10", into<long>(-10), "-10"},
      {"unsigned long max", into<unsigned long>(ULONG_MAX), "4294967295"},
      {"i64 min", into<long long>(LLONG_MIN), "-9223372036854775808"},
      {"i64 max", into<long long>(LLONG_MAX), "9223372036854775807"},
      {"u64 max", into<unsigned long long>(ULLONG_MAX), "18446744073709551615"},
      {"u64 10^19", into<unsigned long long>(10000000000000000000ull), "10000000000000000000"},
      {"i128 min", into(kI128Min), "-170141183460469231731687303715884105728"},
      {"i128 max", into(kI128Max), "170141183460469231731687303715884105727"},
      {"i128 -1", into(i128(-1)), "-1"},
      {"i128 -10^16", into(dec_i128("-10000000000000000")), "-10000000000000000"},
      {"u128 max", into(kU128Max), "340282366920938463463374607431768211455"},
      {"u128 0", into(u128(0)), "0"},
      {"u128 10^32+1", into(dec128("1" + rep(31, '0') + "1")), "1" + rep(31, '0') + "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.text, c.want) << c.arg;
    // Checked apart from the text, because right digits at a wrong place in the buffer would pass
    // the comparison above.
    EXPECT_TRUE(c.got.at_end) << c.arg << ": the text does not end at the end of the buffer";
  }
}

}  // namespace
}  // namespace vesk_test
