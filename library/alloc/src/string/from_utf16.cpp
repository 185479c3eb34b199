// Strings from UTF-16 units in native, little-endian or big-endian order.
#include "alloc/src/string/string.h"
#include "core/src/char/decode.h"
#include "core/src/char/methods.h"

namespace vesk::alloc::string {

namespace {

using core::char_::decode::ByteUnits;
using core::char_::decode::DecodeUtf16;
using core::char_::decode::NativeUnits;

constexpr char32_t REPLACEMENT = U'\uFFFD';

// Appends one character's UTF-8 form, growing by the vector's rule when the
// room runs out.
inline void append(vec::Vec<u8>& v, u32 c) {
  usize w = core::char_::len_utf8(c);
  if (v.capacity() - v.len() < w) v.reserve(w);
  core::char_::encode_utf8_raw(c, v.data() + v.len());
  v.set_len(v.len() + w);
}

// Strict decoding: the first unpaired surrogate ends it.
template <class Units>
Result<String, FromUtf16Error> decode_strict(Units units, usize n_units) {
  String out = String::with_capacity(n_units);
  vec::Vec<u8>& v = out.as_mut_vec();
  for (;;) {
    Option<u16> unit = units.next();
    if (unit.is_none()) return Ok(static_cast<String&&>(out));
    u32 u = unit.value();
    if (u >= 0xD800 && u <= 0xDFFF) {
      Option<u16> low = units.next();
      if (u >= 0xDC00 || low.is_none() || low.value() < 0xDC00 || low.value() > 0xDFFF)
        return Err(FromUtf16Error{FromUtf16Error::Kind::LoneSurrogate});
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<u32>(low.value()) - 0xDC00);
    }
    append(v, u);
  }
}

// Lossy decoding: every error is U+FFFD, and the unit after a high surrogate
// that was not followed by a low one is decoded on its own.
template <class Units>
String decode_lossy(Units units, usize n_units, bool odd_byte) {
  String out = String::with_capacity(n_units);
  vec::Vec<u8>& v = out.as_mut_vec();
  DecodeUtf16<Units> it(units);
  for (;;) {
    auto c = it.next();
    if (c.is_none()) break;
    append(v, static_cast<u32>(c.value().is_ok() ? c.value().value() : REPLACEMENT));
  }
  if (odd_byte) append(v, static_cast<u32>(REPLACEMENT));
  return out;
}

}  // namespace

Result<String, FromUtf16Error> String::from_utf16(const u16* units, usize len) {
  return decode_strict(NativeUnits{units, units + len}, len);
}

Result<String, FromUtf16Error> String::from_utf16le(const u8* bytes, usize len) {
  if (len % 2 != 0) return Err(FromUtf16Error{FromUtf16Error::Kind::OddBytes});
  return decode_strict(ByteUnits<false>{bytes, bytes + len}, len / 2);
}

Result<String, FromUtf16Error> String::from_utf16be(const u8* bytes, usize len) {
  if (len % 2 != 0) return Err(FromUtf16Error{FromUtf16Error::Kind::OddBytes});
  return decode_strict(ByteUnits<true>{bytes, bytes + len}, len / 2);
}

String String::from_utf16_lossy(const u16* units, usize len) {
  return decode_lossy(NativeUnits{units, units + len}, len, false);
}

String String::from_utf16le_lossy(const u8* bytes, usize len) {
  return decode_lossy(ByteUnits<false>{bytes, bytes + len}, len / 2, len % 2 != 0);
}

String String::from_utf16be_lossy(const u8* bytes, usize len) {
  return decode_lossy(ByteUnits<true>{bytes, bytes + len}, len / 2, len % 2 != 0);
}

}  // namespace vesk::alloc::string
