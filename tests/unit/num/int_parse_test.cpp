// Integer parsing: signs, digits in every radix, the error kinds and their
// order, and a comparison with the C library's strtoll/strtoull.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/src/num/int_parse.h"

namespace vesk_test {
namespace {

using vesk::core::num::from_ascii_radix;
using vesk::core::num::IntErrorKind;

// Turns a parse into text, either the value or the name of the error kind, so that one expected
// string covers success and failure. The tables of fixed cases go through check and outcome;
// compare_with_libc sends random texts through outcome as well and takes the expected string from
// strtoll or strtoull. Both parts depend on reading order: the first digit that fails decides the
// kind. The comparisons share one generator, so adding, removing or moving one of them changes the
// texts that the later ones get.
const char* kind_name(IntErrorKind k) {
  switch (k) {
    case IntErrorKind::Empty:
      return "Empty";
    case IntErrorKind::InvalidDigit:
      return "InvalidDigit";
    case IntErrorKind::PosOverflow:
      return "PosOverflow";
    case IntErrorKind::NegOverflow:
      return "NegOverflow";
    case IntErrorKind::Zero:
      return "Zero";
    case IntErrorKind::NotAPowerOfTwo:
      return "NotAPowerOfTwo";
  }
  // The switch has no default label, so a compiler can warn when an enumerator lacks a case. Only
  // a value outside those named above gets here.
  return "?";
}

// The parse as text, so that a mismatch shows both sides readably.
template <class T>
std::string outcome(const std::string& text, uint32_t radix) {
  auto r = from_ascii_radix<T>(reinterpret_cast<const uint8_t*>(text.data()), text.size(), radix);
  if (r.is_err()) return kind_name(r.error().kind);
  // A uint64_t above INT64_MAX would print as a negative number through long long, so unsigned
  // types take their own branch.
  if constexpr (std::is_signed_v<T>)
    return std::to_string(static_cast<long long>(r.value()));
  else
    return std::to_string(static_cast<unsigned long long>(r.value()));
}

// No field uses T. It ties a table to the integer type its texts are parsed as, and check deduces
// it from there.
template <class T>
struct Case {
  const char* text;
  uint32_t radix;
  const char* expected;  // the value, or the error kind's name
};

// Taking the array by reference lets the compiler deduce its length N. A mismatch does not stop
// the loop, so one run shows all failing rows; type serves only the message.
template <class T, size_t N>
void check(const Case<T> (&cases)[N], const char* type) {
  for (const auto& c : cases)
    EXPECT_EQ(outcome<T>(c.text, c.radix), c.expected)
        << "'" << c.text << "' radix " << c.radix << " as " << type;
}

TEST(IntParse, SignsAndEmptyInput) {
  // One sign is accepted, and at least one digit must follow it. A lone sign is InvalidDigit, not
  // Empty, which is kept for a text of length 0.
  const Case<int32_t> signed_cases[] = {
      {"", 10, "Empty"},
      {"+", 10, "InvalidDigit"},
      {"-", 10, "InvalidDigit"},
      {"+0", 10, "0"},
      {"-0", 10, "0"},
      {"+-1", 10, "InvalidDigit"},
      {"--1", 10, "InvalidDigit"},
      {"-+1", 10, "InvalidDigit"},
      {"++1", 10, "InvalidDigit"},
      {"-7", 10, "-7"},
      {"+7", 10, "7"},
  };
  check(signed_cases, "i32");
  // For an unsigned type '-' is not a sign but a bad digit, so even "-0" fails, while '+' is still
  // accepted.
  const Case<uint32_t> unsigned_cases[] = {
      {"", 10, "Empty"},          {"+", 10, "InvalidDigit"},  {"-", 10, "InvalidDigit"}, {"+0", 10, "0"},
      {"-0", 10, "InvalidDigit"}, {"-1", 10, "InvalidDigit"}, {"+7", 10, "7"},
  };
  check(unsigned_cases, "u32");
  // Long enough for the checked path.
  const Case<uint64_t> long_unsigned[] = {{"-00000000000000000000", 10, "InvalidDigit"},
                                          {"+00000000000000000001", 10, "1"}};
  check(long_unsigned, "u64");
}

TEST(IntParse, DigitsAndRadixes) {
  // The single characters / : @ [ ` { are the ASCII neighbours of the ranges 0-9, A-Z and a-z, so
  // a range check that is off by one shows up here. "zz" is 35 * 36 + 35 = 1295. Prefixes, blanks
  // and separators are not skipped: "0x10" fails at the 'x'.
  const Case<uint32_t> cases[] = {
      {"ff", 16, "255"},
      {"FF", 16, "255"},
      {"fF", 16, "255"},
      {"g", 16, "InvalidDigit"},
      {"z", 36, "35"},
      {"Z", 36, "35"},
      {"zz", 36, "1295"},
      {"101", 2, "5"},
      {"102", 2, "InvalidDigit"},
      {"777", 8, "511"},
      {"8", 8, "InvalidDigit"},
      {"a", 10, "InvalidDigit"},
      {"9", 10, "9"},
      {" 1", 10, "InvalidDigit"},
      {"1 ", 10, "InvalidDigit"},
      {"1_000", 10, "InvalidDigit"},
      {"0x10", 16, "InvalidDigit"},
      {"1.0", 10, "InvalidDigit"},
      {"\xC3\xA9", 36, "InvalidDigit"},
      {"/", 10, "InvalidDigit"},
      {":", 10, "InvalidDigit"},
      {"@", 36, "InvalidDigit"},
      {"[", 36, "InvalidDigit"},
      {"`", 36, "InvalidDigit"},
      {"{", 36, "InvalidDigit"},
      {"00000000000000000000042", 10, "42"},
  };
  check(cases, "u32");
}

TEST(IntParse, LimitsOfEachWidth) {
  // "0255" has more digits than any u8 needs and still fits, so the length of a text alone must
  // not decide that it overflows.
  const Case<uint8_t> u8_cases[] = {
      {"255", 10, "255"},         {"256", 10, "PosOverflow"}, {"ff", 16, "255"},
      {"100", 16, "PosOverflow"}, {"11111111", 2, "255"},     {"100000000", 2, "PosOverflow"},
      {"0255", 10, "255"},
  };
  check(u8_cases, "u8");
  // Digits give a magnitude, not a bit pattern: "80" in radix 16 is 128 and too large, while "-80"
  // is -128 and fits, since the negative side reaches one further.
  const Case<int8_t> i8_cases[] = {
      {"127", 10, "127"}, {"128", 10, "PosOverflow"}, {"-128", 10, "-128"},       {"-129", 10, "NegOverflow"},
      {"7f", 16, "127"},  {"-80", 16, "-128"},        {"-81", 16, "NegOverflow"}, {"80", 16, "PosOverflow"},
  };
  check(i8_cases, "i8");
  const Case<uint16_t> u16_cases[] = {{"65535", 10, "65535"},
                                      {"65536", 10, "PosOverflow"},
                                      {"ffff", 16, "65535"},
                                      {"10000", 16, "PosOverflow"}};
  check(u16_cases, "u16");
  const Case<int16_t> i16_cases[] = {{"32767", 10, "32767"},   {"32768", 10, "PosOverflow"},
                                     {"-32768", 10, "-32768"}, {"-32769", 10, "NegOverflow"},
                                     {"7fff", 16, "32767"},    {"-8000", 16, "-32768"}};
  check(i16_cases, "i16");
  const Case<uint32_t> u32_cases[] = {{"4294967295", 10, "4294967295"}, {"4294967296", 10, "PosOverflow"},
                                      {"ffffffff", 16, "4294967295"},   {"100000000", 16, "PosOverflow"},
                                      {"1z141z3", 36, "4294967295"},    {"1z141z4", 36, "PosOverflow"}};
  check(u32_cases, "u32");
  const Case<int32_t> i32_cases[] = {{"2147483647", 10, "2147483647"},   {"2147483648", 10, "PosOverflow"},
                                     {"-2147483648", 10, "-2147483648"}, {"-2147483649", 10, "NegOverflow"},
                                     {"7fffffff", 16, "2147483647"},     {"80000000", 16, "PosOverflow"},
                                     {"-80000000", 16, "-2147483648"},   {"-80000001", 16, "NegOverflow"}};
  check(i32_cases, "i32");
  // Taken digit by digit, the last digit can overflow in two ways. 18446744073709551616 survives
  // the multiplication as 18446744073709551610 and fails on adding 6; 99999999999999999999 fails
  // on the multiplication by 10 already.
  const Case<uint64_t> u64_cases[] = {
      {"18446744073709551615", 10, "18446744073709551615"},
      {"18446744073709551616", 10, "PosOverflow"},
      {"1844674407370955161x", 10, "InvalidDigit"},
      {"ffffffffffffffff", 16, "18446744073709551615"},
      {"10000000000000000", 16, "PosOverflow"},
      {"3w5e11264sgsf", 36, "18446744073709551615"},
      {"3w5e11264sgsg", 36, "PosOverflow"},
      // Reading order: the overflow at digit 21 comes before the later 'x';
      // at the same digit the invalid digit wins over the overflowing
      // multiplication.
      {"184467440737095516150x", 10, "PosOverflow"},
      {"18446744073709551615x", 10, "InvalidDigit"},
      {"99999999999999999999", 10, "PosOverflow"},
  };
  check(u64_cases, "u64");
  // The minimum followed by 'x' is an invalid digit, but followed by '0' it overflows, so the same
  // position gives two kinds depending on the character.
  const Case<int64_t> i64_cases[] = {
      {"9223372036854775807", 10, "9223372036854775807"},   {"9223372036854775808", 10, "PosOverflow"},
      {"-9223372036854775808", 10, "-9223372036854775808"}, {"-9223372036854775809", 10, "NegOverflow"},
      {"-9223372036854775808x", 10, "InvalidDigit"},        {"-92233720368547758080", 10, "NegOverflow"},
      {"7fffffffffffffff", 16, "9223372036854775807"},      {"-8000000000000000", 16, "-9223372036854775808"},
      {"-fffffffffffffff", 16, "-1152921504606846975"},
  };
  check(i64_cases, "i64");
}

TEST(IntParse, FromStrRadix) {
  auto r = vesk::core::num::from_str_radix<uint64_t>("DeadBeef", 16);
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 0xDEADBEEFull);
}

// What strtoll/strtoull say about a text of the grammar [sign] digits, for
// type T: the value's text or the overflow kind.
template <class T>
std::string libc_outcome(const std::string& text, uint32_t radix) {
  // strtoull accepts a '-' and negates the value in the unsigned type, so "-1" would come back as
  // the largest number instead of an error.
  if (!std::is_signed_v<T> && text[0] == '-') return "InvalidDigit";
  // The C functions set errno on overflow but do not clear it on success, so a value left from an
  // earlier call would look like an overflow.
  errno = 0;
  if constexpr (std::is_signed_v<T>) {
    long long v = std::strtoll(text.c_str(), nullptr, static_cast<int>(radix));
    // On overflow strtoll returns LLONG_MIN or LLONG_MAX, so the sign of v tells the direction.
    if (errno == ERANGE) return v < 0 ? "NegOverflow" : "PosOverflow";
    // Types narrower than long long overflow without ERANGE: "128" for int8_t comes back as 128
    // and is caught by comparing it with 127.
    if (v > std::numeric_limits<T>::max()) return "PosOverflow";
    if (v < std::numeric_limits<T>::min()) return "NegOverflow";
    return std::to_string(v);
  } else {
    unsigned long long v = std::strtoull(text.c_str(), nullptr, static_cast<int>(radix));
    if (errno == ERANGE || v > std::numeric_limits<T>::max()) return "PosOverflow";
    return std::to_string(v);
  }
}

template <class T>
void compare_with_libc(std::mt19937& rng, const char* type) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int iteration = 0; iteration < 4000; ++iteration) {
    // rng() % 35 is 0 to 34, so the radix covers 2 to 36.
    uint32_t radix = 2 + rng() % 35;
    std::string text;
    switch (rng() % 3) {
      case 0:
        text += '-';
        break;
      case 1:
        text += '+';
        break;
      default:
        break;
    }
    size_t sign = text.size();
    // This gives 1 to 8 * sizeof(T) + 2 digits, for example up to 10 for 8-bit types. The longest
    // texts can thus overflow even in radix 2, where a digit adds only one bit.
    size_t digits = 1 + rng() % (2 + 2 * sizeof(T) * 4);
    for (size_t i = 0; i < digits; ++i) {
      char d = kDigits[rng() % radix];
      text += rng() % 2 ? static_cast<char>(std::toupper(d)) : d;
    }
    // Leading zeros: the value stays, the checked path may be taken.
    if (rng() % 4 == 0) text.insert(sign, std::string(rng() % 25, '0'));
    std::string expected = libc_outcome<T>(text, radix);
    // A failed ASSERT_EQ leaves only this function, so the caller goes on with the next type.
    ASSERT_EQ(outcome<T>(text, radix), expected) << "'" << text << "' radix " << radix << " as " << type;

    // A bad byte at a random place: invalid digit, unless the digits before
    // it already overflow (unsigned types already fail at a '-').
    size_t at = sign + rng() % (text.size() - sign + 1);
    // The insertion point may be anywhere from just after the sign to the end of the text, both
    // included.
    std::string broken = text;
    // kDigits[radix] is the first character too large for the radix, such as 'a' for 10. For 36
    // that index holds the string's terminating null, so '_' is used instead.
    broken.insert(at, 1, radix < 36 ? kDigits[radix] : '_');
    // Only the digits ahead of the bad byte count. For u8 in radix 10, "300a" has overflowed by
    // its third digit and gives PosOverflow, while "30a0" has only reached 30 and gives
    // InvalidDigit.
    std::string before = at == sign ? "" : libc_outcome<T>(text.substr(0, at), radix);
    if (!std::is_signed_v<T> && text[0] == '-')
      expected = "InvalidDigit";
    else
      expected = before == "PosOverflow" || before == "NegOverflow" ? before : "InvalidDigit";
    ASSERT_EQ(outcome<T>(broken, radix), expected) << "'" << broken << "' radix " << radix << " as " << type;
  }
}

TEST(IntParse, MatchesTheCLibrary) {
  // A fixed seed makes a failing text come up again on the next run.
  std::mt19937 rng(4);
  compare_with_libc<uint8_t>(rng, "u8");
  compare_with_libc<int8_t>(rng, "i8");
  compare_with_libc<uint16_t>(rng, "u16");
  compare_with_libc<int16_t>(rng, "i16");
  compare_with_libc<uint32_t>(rng, "u32");
  compare_with_libc<int32_t>(rng, "i32");
  compare_with_libc<uint64_t>(rng, "u64");
  compare_with_libc<int64_t>(rng, "i64");
}

TEST(IntParseDeathTest, RadixOutsideTwoToThirtySix) {
  // 37 and 1 lie just outside the accepted range. The expected message is a regular expression,
  // which is why its square brackets are escaped.
  const uint8_t one[] = {'1'};
  EXPECT_DEATH((void)from_ascii_radix<uint32_t>(one, 1, 37),
               "from_ascii_radix: radix must lie in the range `\\[2, 36\\]` - found 37");
  EXPECT_DEATH((void)from_ascii_radix<int64_t>(one, 1, 1),
               "from_ascii_radix: radix must lie in the range `\\[2, 36\\]` - found 1");
  // The radix is checked before the input.
  EXPECT_DEATH((void)from_ascii_radix<uint8_t>(one, 0, 0),
               "from_ascii_radix: radix must lie in the range `\\[2, 36\\]` - found 0");
}

}  // namespace
}  // namespace vesk_test
