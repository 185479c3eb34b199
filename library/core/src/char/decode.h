// Decoding UTF-16: a unit outside the surrogates is a character; a high
// surrogate followed by a low one is the pair's character; a lone surrogate is
// an error carrying it, and after a high surrogate followed by anything else
// that unit is decoded on its own next.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/ops/try_trait.h"
#include "core/src/option/option.h"
#include "core/src/result/result.h"

namespace vesk::core::char_::decode {

struct DecodeUtf16Error {
  u16 code;  // the unpaired surrogate
  friend constexpr bool operator==(DecodeUtf16Error, DecodeUtf16Error) = default;
};

// Units in native order.
struct NativeUnits {
  const u16* p;
  const u16* end;
  Option<u16> next() {
    if (p == end) return None;
    return *p++;
  }
};

// Units read from byte pairs in the given order; an odd last byte is not a
// unit (the caller handles it). Little-endian is the native order here, so
// each of its units is one 2-byte load, aligned or not.
template <bool BigEndian>
struct ByteUnits {
  const u8* p;
  const u8* end;
  Option<u16> next() {
    if (end - p < 2) return None;
    u16 u;
    if constexpr (BigEndian)
      u = static_cast<u16>(p[0] << 8 | p[1]);
    else
      __builtin_memcpy(&u, p, 2);
    p += 2;
    return u;
  }
};

template <class Units>
class DecodeUtf16 {
 public:
  explicit DecodeUtf16(Units units) : units_(units) {}

  Option<Result<char32_t, DecodeUtf16Error>> next() {
    u16 u;
    if (has_pending_) {
      u = pending_;
      has_pending_ = false;
    } else {
      u = VESK_TRY(units_.next());
    }
    if (u < 0xD800 || u > 0xDFFF) return Result<char32_t, DecodeUtf16Error>(Ok(static_cast<char32_t>(u)));
    if (u >= 0xDC00) return Result<char32_t, DecodeUtf16Error>(Err(DecodeUtf16Error{u}));
    Option<u16> low = units_.next();
    if (low.is_none()) return Result<char32_t, DecodeUtf16Error>(Err(DecodeUtf16Error{u}));
    u16 l = low.value();
    if (l < 0xDC00 || l > 0xDFFF) {
      pending_ = l;
      has_pending_ = true;
      return Result<char32_t, DecodeUtf16Error>(Err(DecodeUtf16Error{u}));
    }
    u32 c = 0x10000 + ((static_cast<u32>(u) - 0xD800) << 10) + (static_cast<u32>(l) - 0xDC00);
    return Result<char32_t, DecodeUtf16Error>(Ok(static_cast<char32_t>(c)));
  }

 private:
  Units units_;
  // A unit read after a high surrogate that was not a low one.
  u16 pending_ = 0;
  bool has_pending_ = false;
};

inline DecodeUtf16<NativeUnits> decode_utf16(const u16* units, usize len) {
  return DecodeUtf16<NativeUnits>(NativeUnits{units, units + len});
}

}  // namespace vesk::core::char_::decode

namespace vesk::core::fmt {
// "unpaired surrogate found: {code:x}".
template <>
struct Display<char_::decode::DecodeUtf16Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char_::decode::DecodeUtf16Error& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
