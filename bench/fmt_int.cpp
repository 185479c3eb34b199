// Integer formatting: decimal text of 32-, 64- and 128-bit values, lower-case
// hexadecimal, and a template with three integers formatted into a String.
//
// Peers: snprintf, libstdc++'s std::to_chars, and {fmt} (compiled format
// strings into a char buffer, and fmt::format_int). 32-bit GCC has no 128-bit
// integer, so none of them formats one; the 128-bit case is compared with the
// digit-by-digit division loop over two 64-bit halves a user would write.
#include <fmt/compile.h>
#include <fmt/format.h>

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/src/fmt/num.h"
#include "harness.h"
#include "vesk/fmt/format.h"
#include "vesk/fmt/format_args.h"

namespace vesk_bench {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

// fmt::format_int keeps a pointer into its own buffer, so it must not be
// copied; built from a prvalue, it is constructed in place.
struct FormatInt {
  fmt::format_int f;
};
std::string_view text_of(const FormatInt& r) { return {r.f.data(), r.f.size()}; }

// Room for any of the texts below.
struct Chars {
  char data[96];
  std::string_view view(const char* end) const { return {data, static_cast<std::size_t>(end - data)}; }
};

// A sink that copies the formatted text into a fixed array on the stack.
struct StackSink {
  char data[64];
  vesk::usize len = 0;
  vesk::core::fmt::Result write_str(vesk::Str s) {
    if (s.len() > sizeof data - len) return vesk::core::fmt::Result::Err;
    std::memcpy(data + len, s.data(), s.len());
    len += s.len();
    return vesk::core::fmt::Result::Ok;
  }
};

template <class T>
constexpr const char* printf_decimal = nullptr;
template <>
constexpr const char* printf_decimal<u32> = "%" PRIu32;
template <>
constexpr const char* printf_decimal<u64> = "%" PRIu64;
template <>
constexpr const char* printf_decimal<i64> = "%" PRId64;

template <class T>
constexpr const char* printf_hex = nullptr;
template <>
constexpr const char* printf_hex<u32> = "%" PRIx32;
template <>
constexpr const char* printf_hex<u64> = "%" PRIx64;

template <class T, class Gen>
void decimal_case(const char* name, Gen gen) {
  Case<T>(name, gen)
      .ours("vesk::format_into", [buf = vesk::core::fmt::NumBuffer{}](
                                     T v) mutable { return vesk::core::fmt::num::format_into(v, buf); })
      .peer("std::to_chars",
            [buf = Chars{}](T v) mutable {
              return buf.view(std::to_chars(buf.data, buf.data + sizeof buf.data, v).ptr);
            })
      .peer("fmt::format_to",
            [buf = Chars{}](T v) mutable { return buf.view(fmt::format_to(buf.data, FMT_COMPILE("{}"), v)); })
      .peer("fmt::format_int", [](T v) { return FormatInt{fmt::format_int(v)}; })
      .peer("snprintf", [buf = Chars{}](T v) mutable {
        int n = std::snprintf(buf.data, sizeof buf.data, printf_decimal<T>, v);
        return std::string_view(buf.data, static_cast<std::size_t>(n));
      });
}

template <class T>
void hex_case(const char* name, unsigned max_digits) {
  Case<T>(name, [=](Rng& rng) { return static_cast<T>(hex_length_uniform(rng, max_digits)); })
      .ours("vesk::fmt::write",
            [sink = StackSink{}](T v) mutable {
              sink.len = 0;
              if (vesk::core::fmt::write(vesk::core::fmt::as_dyn_write(sink),
                                         vesk::fmt::format_args<"{:x}">(v)) != vesk::core::fmt::Result::Ok)
                return std::string_view();
              return std::string_view(sink.data, sink.len);
            })
      .peer("std::to_chars",
            [buf = Chars{}](T v) mutable {
              return buf.view(std::to_chars(buf.data, buf.data + sizeof buf.data, v, 16).ptr);
            })
      .peer(
          "fmt::format_to",
          [buf = Chars{}](T v) mutable { return buf.view(fmt::format_to(buf.data, FMT_COMPILE("{:x}"), v)); })
      .peer("snprintf", [buf = Chars{}](T v) mutable {
        int n = std::snprintf(buf.data, sizeof buf.data, printf_hex<T>, v);
        return std::string_view(buf.data, static_cast<std::size_t>(n));
      });
}

// A 128-bit value as its two halves.
struct U128 {
  u64 hi, lo;
};

// v = v * 10 + digit; false when the result does not fit in 128 bits.
bool mul10_add(U128& v, unsigned digit) {
  u64 low = (v.lo & 0xffffffffu) * 10 + digit;
  u64 high = (v.lo >> 32) * 10 + (low >> 32);
  u64 carry = high >> 32;
  if (v.hi > (~u64{0} - carry) / 10) return false;
  v.hi = v.hi * 10 + carry;
  v.lo = (high << 32) | (low & 0xffffffffu);
  return true;
}

// 1 to 39 digits, each length equally likely, uniform within a length.
U128 u128_length_uniform(Rng& rng) {
  unsigned digits = static_cast<unsigned>(rng.between(1, 39));
  for (;;) {
    U128 v{0, 0};
    bool fits = mul10_add(v, static_cast<unsigned>(rng.between(digits == 1 ? 0 : 1, 9)));
    for (unsigned d = 1; d < digits && fits; ++d)
      fits = mul10_add(v, static_cast<unsigned>(rng.between(0, 9)));
    if (fits) return v;
  }
}

// Peel one decimal digit at a time: long division of the high half, then of
// the low half in 32-bit pieces, until the high half is gone.
std::string_view u128_division_loop(U128 v, Chars& buf) {
  char* end = buf.data + sizeof buf.data;
  char* p = end;
  u64 hi = v.hi, lo = v.lo;
  while (hi != 0) {
    u64 rem = hi % 10;
    hi /= 10;
    u64 mid = (rem << 32) | (lo >> 32);
    u64 q_mid = mid / 10;
    u64 low = ((mid % 10) << 32) | (lo & 0xffffffffu);
    lo = (q_mid << 32) | (low / 10);
    *--p = static_cast<char>('0' + low % 10);
  }
  do {
    *--p = static_cast<char>('0' + lo % 10);
    lo /= 10;
  } while (lo != 0);
  return {p, static_cast<std::size_t>(end - p)};
}

struct Triple {
  u32 id;
  u64 size;
  i64 delta;
};

i64 signed_length_uniform(Rng& rng, unsigned max_digits) {
  i64 magnitude = static_cast<i64>(decimal_length_uniform(rng, max_digits, INT64_MAX));
  return rng.coin() ? -magnitude : magnitude;
}

}  // namespace

void register_cases() {
  decimal_case<u32>("u32_uniform", [](Rng& rng) { return static_cast<u32>(rng.next()); });
  decimal_case<u32>("u32_length",
                    [](Rng& rng) { return static_cast<u32>(decimal_length_uniform(rng, 10, UINT32_MAX)); });
  decimal_case<u64>("u64_uniform", [](Rng& rng) { return rng.next(); });
  decimal_case<u64>("u64_length", [](Rng& rng) { return decimal_length_uniform(rng, 20); });
  decimal_case<u64>("u64_below_1e9", [](Rng& rng) { return rng.between(0, 999999999); });
  decimal_case<i64>("i64_length", [](Rng& rng) { return signed_length_uniform(rng, 19); });

  Case<U128>("u128_length", u128_length_uniform)
      .ours("vesk::format_into",
            [buf = vesk::core::fmt::NumBuffer{}](U128 v) mutable {
              return vesk::core::fmt::num::format_into(vesk::u128::from_parts(v.hi, v.lo), buf);
            })
      .peer("division_loop", [buf = Chars{}](U128 v) mutable { return u128_division_loop(v, buf); });

  hex_case<u32>("u32_hex", 8);
  hex_case<u64>("u64_hex", 16);

  Case<Triple>("template3",
               [](Rng& rng) {
                 return Triple{static_cast<u32>(decimal_length_uniform(rng, 10, UINT32_MAX)),
                               decimal_length_uniform(rng, 20), signed_length_uniform(rng, 19)};
               })
      .ours(
          "vesk::fmt::format",
          [](const Triple& t) { return vesk::fmt::format<"id={} size={} delta={}">(t.id, t.size, t.delta); })
      .peer("fmt::format",
            [](const Triple& t) {
              return fmt::format(FMT_COMPILE("id={} size={} delta={}"), t.id, t.size, t.delta);
            })
      .peer("snprintf+string", [buf = Chars{}](const Triple& t) mutable {
        int n = std::snprintf(buf.data, sizeof buf.data, "id=%" PRIu32 " size=%" PRIu64 " delta=%" PRId64,
                              t.id, t.size, t.delta);
        return std::string(buf.data, static_cast<std::size_t>(n));
      });
}

}  // namespace vesk_bench
