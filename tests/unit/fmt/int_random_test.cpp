// Differential tests of integer formatting: every 8- and 16-bit value and
// random 32- and 64-bit values against the C library's snprintf, and random
// 128-bit values against a plain long-division reference. Random values get a
// random length, so that short numbers are as common as long ones.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/src/fmt/num.h"
#include "unit/fmt/recording_sink.h"

namespace vesk_test {
namespace {

using vesk::i128;
using vesk::u128;
using vesk::core::fmt::Binary;
using vesk::core::fmt::Display;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::LowerExp;
using vesk::core::fmt::LowerHex;
using vesk::core::fmt::Octal;
using vesk::core::fmt::Result;
using vesk::core::fmt::UpperExp;
using vesk::core::fmt::UpperHex;

// Collects one formatting call's output in place, so that the loops below
// allocate nothing per value.
class FixedSink {
 public:
  // A piece that does not fit is refused whole and len_ stays as it was. The longest text the
  // tests produce is the 128 binary digits of a u128, so 256 bytes leave room.
  Result write_str(vesk::Str s) {
    if (len_ + s.len() > sizeof buf_) return Result::Err;
    std::memcpy(buf_ + len_, s.data(), s.len());
    len_ += s.len();
    return Result::Ok;
  }

  // Trait is a template itself, so callers write run<Display>(x) and T is deduced with its exact
  // width. The returned view points into buf_ and holds only until the next run() on this sink;
  // the tests compare it at once.
  template <template <class> class Trait, class T>
  std::string_view run(const T& value, const Opts& o = opts()) {
    // Starting again at zero is what lets one sink serve a whole loop.
    len_ = 0;
    Formatter f(vesk::core::fmt::as_dyn_write(*this), o);
    if (Trait<T>::fmt(value, f) != Result::Ok) return "<error>";
    return std::string_view(buf_, len_);
  }

 private:
  char buf_[256];
  size_t len_ = 0;
};

template <class... A>
std::string c_format(const char* format, A... args) {
  char buf[64];
  // snprintf returns the length the text needs, even if it was cut, so a format must stay below 64
  // characters for n to be usable. The longest one here is describe() with 35.
  int n = std::snprintf(buf, sizeof buf, format, args...);
  return std::string(buf, static_cast<size_t>(n));
}

// Values whose length is spread evenly: either a random bit length, or a
// random decimal length.
class Values {
 public:
  // The tests pass fixed seeds, so a failing value comes up again on the next run.
  explicit Values(uint64_t seed) : rng_(seed) {}

  uint64_t next64() {
    // Half of the values are cut to a random bit length by a shift of 0 to 63.
    if (rng_() & 1) return rng_() >> (rng_() % 64);
    unsigned digits = static_cast<unsigned>(rng_() % 20) + 1;
    uint64_t low = 1;
    for (unsigned i = 1; i < digits; ++i) low *= 10;
    // For three digits low is 100 and span 899, so the result lies in 100 to 999. With 20 digits 9
    // * low would overflow, so the range ends at UINT64_MAX. One digit gives 1 to 9; zero can come
    // only from the shift above.
    uint64_t span = digits == 20 ? UINT64_MAX - low : 9 * low - 1;
    return low + rng_() % (span + 1);
  }
  uint32_t next32() {
    // The cast comes before the shift, so the value is first reduced to 32 bits and then shortened
    // by 0 to 31 of them.
    if (rng_() & 1) return static_cast<uint32_t>(rng_()) >> (rng_() % 32);
    unsigned digits = static_cast<unsigned>(rng_() % 10) + 1;
    uint64_t low = 1;
    for (unsigned i = 1; i < digits; ++i) low *= 10;
    // As in next64(), with ten digits as the length that the type cuts short: low is 10^9 and the
    // range ends at UINT32_MAX.
    uint64_t span = digits == 10 ? UINT32_MAX - low : 9 * low - 1;
    return static_cast<uint32_t>(low + rng_() % (span + 1));
  }
  u128 next128() {
    switch (rng_() % 3) {
      case 0: {
        // Random halves, cut to a random bit length.
        u128 v = u128::from_parts(rng_(), rng_());
        return v >> static_cast<uint32_t>(rng_() % 128);
      }
      case 1: {
        // Around a multiple of 10^16, where the 16-digit chunks split.
        u128 k = u128::from_parts(rng_() >> 54, rng_()) >> static_cast<uint32_t>(rng_() % 74);
        u128 v = k * u128(10000000000000000ull);
        // For k = 3 the first three cases give 29999999999999999, 30000000000000000 and
        // 30000000000000001: full chunks of nines and chunks of zeros. The last case puts any
        // remainder into the low chunk.
        switch (rng_() % 4) {
          case 0:
            return v - 1;
          case 1:
            return v;
          case 2:
            return v + 1;
          default:
            return v + u128(rng_() % 10000000000000000ull);
        }
      }
      default:
        // The halves are shortened separately, so a small low half can follow a non-zero high one:
        // 5 and 3 print in hex as a 5, fifteen zeros and a 3.
        return u128::from_parts(rng_() >> (rng_() % 64), rng_() >> (rng_() % 64));
    }
  }
  bool coin() { return rng_() & 1; }
  // A remainder, so n must not be zero.
  uint64_t below(uint64_t n) { return rng_() % n; }

 private:
  std::mt19937_64 rng_;
};

TEST(IntFormatAgainstCLibrary, Every8And16BitValue) {
  FixedSink s;
  // The counter is an int, because a signed char could never exceed 127 and the loop would not
  // end.
  for (int v = -128; v <= 127; ++v) {
    signed char x = static_cast<signed char>(v);
    // Going through unsigned char stops sign extension: -1 becomes 255 and %x prints ff, not
    // ffffffff.
    unsigned bits = static_cast<unsigned char>(x);
    ASSERT_EQ(s.run<Display>(x), c_format("%d", v));
    ASSERT_EQ(s.run<LowerHex>(x), c_format("%x", bits)) << v;
    ASSERT_EQ(s.run<UpperHex>(x), c_format("%X", bits)) << v;
    ASSERT_EQ(s.run<Octal>(x), c_format("%o", bits)) << v;
    // As v runs from -128 to 127, these bits take each value from 0 to 255, so the unsigned type
    // is covered by the same loop.
    unsigned char u = static_cast<unsigned char>(bits);
    ASSERT_EQ(s.run<Display>(u), c_format("%u", bits));
    ASSERT_EQ(s.run<LowerHex>(u), c_format("%x", bits));
    ASSERT_EQ(s.run<Octal>(u), c_format("%o", bits));
  }
  for (int v = -32768; v <= 32767; ++v) {
    short x = static_cast<short>(v);
    unsigned bits = static_cast<unsigned short>(x);
    ASSERT_EQ(s.run<Display>(x), c_format("%d", v));
    ASSERT_EQ(s.run<LowerHex>(x), c_format("%x", bits)) << v;
    ASSERT_EQ(s.run<UpperHex>(x), c_format("%X", bits)) << v;
    ASSERT_EQ(s.run<Octal>(x), c_format("%o", bits)) << v;
    unsigned short u = static_cast<unsigned short>(bits);
    ASSERT_EQ(s.run<Display>(u), c_format("%u", bits));
    ASSERT_EQ(s.run<UpperHex>(u), c_format("%X", bits));
    ASSERT_EQ(s.run<Octal>(u), c_format("%o", bits));
  }
}

constexpr int kRounds = 200000;

TEST(IntFormatAgainstCLibrary, Random32Bit) {
  FixedSink s;
  Values values(32);
  for (int i = 0; i < kRounds; ++i) {
    uint32_t u = values.next32();
    // The low bit is subtracted separately so that the minimum is reached without signed overflow:
    // for u = 0xFFFFFFFF this is -2147483647 - 1.
    int32_t v = values.coin() ? -static_cast<int32_t>(u >> 1) - static_cast<int32_t>(u & 1)
                              : static_cast<int32_t>(u >> 1);
    unsigned bits = static_cast<unsigned>(v);
    ASSERT_EQ(s.run<Display>(u), c_format("%u", u));
    ASSERT_EQ(s.run<LowerHex>(u), c_format("%x", u));
    ASSERT_EQ(s.run<UpperHex>(u), c_format("%X", u));
    ASSERT_EQ(s.run<Octal>(u), c_format("%o", u));
    ASSERT_EQ(s.run<Display>(v), c_format("%d", v));
    ASSERT_EQ(s.run<LowerHex>(v), c_format("%x", bits)) << v;
    ASSERT_EQ(s.run<UpperHex>(v), c_format("%X", bits)) << v;
    ASSERT_EQ(s.run<Octal>(v), c_format("%o", bits)) << v;
    // long and unsigned long share the width.
    if (i % 4 == 0) {
      // Sampled every fourth round. The comparisons with %x and 32-bit bits hold only where long
      // has 32 bits; a wider negative long would print more digits.
      ASSERT_EQ(s.run<Display>(static_cast<long>(v)), c_format("%ld", static_cast<long>(v)));
      ASSERT_EQ(s.run<LowerHex>(static_cast<long>(v)), c_format("%x", bits)) << v;
      ASSERT_EQ(s.run<Display>(static_cast<unsigned long>(u)),
                c_format("%lu", static_cast<unsigned long>(u)));
      ASSERT_EQ(s.run<Octal>(static_cast<unsigned long>(u)), c_format("%o", u));
    }
  }
}

TEST(IntFormatAgainstCLibrary, Random64Bit) {
  FixedSink s;
  Values values(64);
  for (int i = 0; i < kRounds; ++i) {
    unsigned long long u = values.next64();
    // The same halving as for 32 bits: u = ULLONG_MAX reaches LLONG_MIN without negating a value
    // that does not fit.
    long long v = values.coin() ? -static_cast<long long>(u >> 1) - static_cast<long long>(u & 1)
                                : static_cast<long long>(u >> 1);
    unsigned long long bits = static_cast<unsigned long long>(v);
    ASSERT_EQ(s.run<Display>(u), c_format("%llu", u));
    ASSERT_EQ(s.run<LowerHex>(u), c_format("%llx", u));
    ASSERT_EQ(s.run<UpperHex>(u), c_format("%llX", u));
    ASSERT_EQ(s.run<Octal>(u), c_format("%llo", u));
    ASSERT_EQ(s.run<Display>(v), c_format("%lld", v));
    ASSERT_EQ(s.run<LowerHex>(v), c_format("%llx", bits)) << v;
    ASSERT_EQ(s.run<UpperHex>(v), c_format("%llX", bits)) << v;
    ASSERT_EQ(s.run<Octal>(v), c_format("%llo", bits)) << v;
  }
}

// Decimal digits by repeated division by 10^9: nine digits for every chunk but
// the first.
std::string reference_decimal(u128 v) {
  // The largest u128 has 39 decimal digits.
  char buf[40];
  size_t at = sizeof buf;
  do {
    u128::DivRem dr = v.div_rem_u32(1000000000u);
    // Chunks come from the low end, so a zero quotient marks the leading one, which is written
    // last and without leading zeros. For 1000000005 the chunk 5 is padded to 000000005, and then
    // the quotient 1 adds a single digit. The i == 0 test writes one digit even for zero.
    bool first_chunk = dr.quotient == u128(0);
    uint32_t chunk = dr.remainder;
    for (int i = 0; i < 9 && (i == 0 || chunk != 0 || !first_chunk); ++i) {
      buf[--at] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
    v = dr.quotient;
  } while (!(v == u128(0)));
  return std::string(buf + at, sizeof buf - at);
}

// Digits of `bits_per_digit` bits each, from the top non-zero digit.
std::string reference_radix(u128 v, unsigned bits_per_digit, const char* alphabet) {
  const uint64_t mask = (uint64_t{1} << bits_per_digit) - 1;
  char buf[128];
  size_t at = sizeof buf;
  // In octal 128 is no multiple of three, so the 43rd digit starts at bit 126 and has two bits.
  for (unsigned low = 0; low < 128; low += bits_per_digit) {
    // A digit may straddle the halves: the octal one at bit 63 takes one bit from lo and two from
    // hi. Bit 0 is handled apart, because shifting a 64-bit value by 64 is undefined.
    uint64_t d = low >= 64 ? v.hi >> (low - 64) : (v.lo >> low) | (low == 0 ? 0 : v.hi << (64 - low));
    buf[--at] = alphabet[d & mask];
  }
  while (at < sizeof buf - 1 && buf[at] == '0') ++at;
  // The loop above stops at the last character, so zero keeps one digit.
  return std::string(buf + at, sizeof buf - at);
}

std::string describe(u128 v) { return c_format("0x%016llx_%016llx", v.hi, v.lo); }

TEST(IntFormatAgainstReference, Random128Bit) {
  FixedSink s;
  Values values(128);
  for (int i = 0; i < kRounds; ++i) {
    u128 u = values.next128();
    ASSERT_EQ(s.run<Display>(u), reference_decimal(u)) << describe(u);
    std::string hex = reference_radix(u, 4, "0123456789abcdef");
    ASSERT_EQ(s.run<LowerHex>(u), hex) << describe(u);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(s.run<UpperHex>(u), hex) << describe(u);
    ASSERT_EQ(s.run<Octal>(u), reference_radix(u, 3, "01234567")) << describe(u);
    if (i % 8 == 0) {
      ASSERT_EQ(s.run<Binary>(u), reference_radix(u, 1, "01")) << describe(u);
    }

    // The sign is read from v and not from the coin, because a u with its top bit set is already
    // negative as an i128.
    i128 v = i128::from_bits(values.coin() ? -u : u);
    // The magnitude is unsigned, since 2^127, that of the minimum, does not fit an i128.
    std::string magnitude = reference_decimal(v.unsigned_abs());
    ASSERT_EQ(s.run<Display>(v), (v.is_negative() ? "-" : "") + magnitude) << describe(v.bits);
    ASSERT_EQ(s.run<LowerHex>(v), reference_radix(v.bits, 4, "0123456789abcdef")) << describe(v.bits);
    ASSERT_EQ(s.run<Octal>(v), reference_radix(v.bits, 3, "01234567")) << describe(v.bits);
  }
}

// Scientific notation from the decimal digits, rounding half to even on the
// text.
std::string reference_exp(const std::string& digits, std::optional<unsigned> precision, char e) {
  std::string d = digits;
  // Fixed before zeros are dropped or added, as neither changes the magnitude: 1200 has exponent 3
  // also when written as 1.2.
  size_t exponent = d.size() - 1;
  if (!precision) {
    while (d.size() > 1 && d.back() == '0') d.pop_back();
  } else if (*precision + 1 >= d.size()) {
    // "5" with precision 2 needs three digits in all, so two zeros are added: 5.00e0.
    d.append(*precision + 1 - d.size(), '0');
  } else {
    std::string rest = d.substr(*precision + 1);
    d.resize(*precision + 1);
    // Made as long as the dropped part, so comparing text is comparing numbers: "51" against "50"
    // is above half. The dropped part is never empty in this branch.
    std::string half = "5" + std::string(rest.size() - 1, '0');
    int cmp = rest.compare(half);
    if (cmp > 0 || (cmp == 0 && (d.back() - '0') % 2 == 1)) {
      size_t i = d.size();
      while (i > 0 && d[i - 1] == '9') d[--i] = '0';
      // All kept digits were nines: "99" has become "00", turns into "100" and is cut to "10", and
      // the exponent rises by one.
      if (i == 0) {
        d.insert(d.begin(), '1');
        d.pop_back();
        ++exponent;
      } else {
        ++d[i - 1];
      }
    }
  }
  std::string out(1, d[0]);
  if (d.size() > 1) out += "." + d.substr(1);
  return out + e + std::to_string(exponent);
}

TEST(IntFormatAgainstReference, RandomScientific) {
  FixedSink s;
  Values values(10000000000ull);
  for (int i = 0; i < kRounds / 4; ++i) {
    std::optional<unsigned> precision;
    // Two thirds of the rounds get a precision from 0 to 41. The upper end is beyond the 38
    // decimals of the longest u128, so added zeros are tested at that length too.
    if (values.below(3) != 0) precision = static_cast<unsigned>(values.below(42));
    Opts o = precision ? opts().precision(static_cast<uint16_t>(*precision)) : opts();
    bool upper = values.coin();
    char e = upper ? 'E' : 'e';
    auto run = [&](const auto& v) { return upper ? s.run<UpperExp>(v, o) : s.run<LowerExp>(v, o); };
    std::string what = precision ? "precision " + std::to_string(*precision) : "no precision";

    unsigned long long u = values.next64();
    ASSERT_EQ(run(u), reference_exp(std::to_string(u), precision, e)) << u << ", " << what;
    // Zero or negative; u >> 1 always fits, and its digits serve as the magnitude in the
    // reference. Zero gets no minus, hence the test of v below.
    long long v = -static_cast<long long>(u >> 1);
    ASSERT_EQ(run(v), (v < 0 ? "-" : "") + reference_exp(std::to_string(u >> 1), precision, e))
        << v << ", " << what;
    uint32_t w = values.next32();
    ASSERT_EQ(run(w), reference_exp(std::to_string(w), precision, e)) << w << ", " << what;

    u128 big = values.next128();
    ASSERT_EQ(run(big), reference_exp(reference_decimal(big), precision, e)) << describe(big) << ", " << what;
    // The shift leaves at most 127 bits, so the negation fits an i128. If big is 0 or 1 the result
    // is zero, which the next line skips.
    i128 negative = i128::from_bits(-(big >> 1));
    if (negative.is_negative()) {
      ASSERT_EQ(run(negative), "-" + reference_exp(reference_decimal(big >> 1), precision, e))
          << describe(big) << ", " << what;
    }
  }
}

}  // namespace
}  // namespace vesk_test
