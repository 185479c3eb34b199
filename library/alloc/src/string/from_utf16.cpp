// Strings from UTF-16 units in native, little-endian or big-endian order.
#include "alloc/src/string/string.h"
#include "core/src/char/decode.h"

namespace vesk::alloc::string {

namespace {

using core::char_::decode::ByteUnits;
using core::char_::decode::DecodeUtf16;
using core::char_::decode::NativeUnits;

constexpr char32_t REPLACEMENT = U'\uFFFD';

template <class Units>
Result<String, FromUtf16Error> decode_strict(Units units, usize n_units) {
  String out = String::with_capacity(n_units);
  DecodeUtf16<Units> it(units);
  for (;;) {
    auto c = it.next();
    if (c.is_none()) return Ok(static_cast<String&&>(out));
    if (c.value().is_err()) return Err(FromUtf16Error{FromUtf16Error::Kind::LoneSurrogate});
    out.push(c.value().value());
  }
}

template <class Units>
String decode_lossy(Units units, usize n_units, bool odd_byte) {
  String out = String::with_capacity(n_units);
  DecodeUtf16<Units> it(units);
  for (;;) {
    auto c = it.next();
    if (c.is_none()) break;
    out.push(c.value().is_ok() ? c.value().value() : REPLACEMENT);
  }
  if (odd_byte) out.push(REPLACEMENT);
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
