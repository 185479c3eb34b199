// Strings from bytes: strict, and lossy with U+FFFD for every invalid piece.
#include "alloc/src/borrow/cow.h"
#include "alloc/src/string/string.h"
#include "core/src/str/converts.h"
#include "core/src/str/lossy.h"

namespace vesk::alloc::string {

namespace {

constexpr Str REPLACEMENT = "\xEF\xBF\xBD";

// Appends the chunks that follow the first invalid one: each valid part, and
// one U+FFFD for each non-empty invalid part.
void push_lossy_rest(String& out, core::str::lossy::Utf8Chunks& chunks) {
  for (;;) {
    auto chunk = chunks.next();
    if (chunk.is_none()) return;
    out.push_str(chunk.value().valid);
    if (chunk.value().has_invalid()) out.push_str(REPLACEMENT);
  }
}

}  // namespace

String String::from_utf8_unchecked(vec::Vec<u8> bytes) {
  String s;
  s.vec_ = static_cast<vec::Vec<u8>&&>(bytes);
  return s;
}

Result<String, FromUtf8Error> String::from_utf8(vec::Vec<u8> bytes) {
  auto valid = core::str::converts::from_utf8(bytes.data(), bytes.len());
  if (valid.is_err()) return Err(FromUtf8Error(static_cast<vec::Vec<u8>&&>(bytes), valid.error()));
  return Ok(from_utf8_unchecked(static_cast<vec::Vec<u8>&&>(bytes)));
}

borrow::CowStr String::from_utf8_lossy(const u8* bytes, usize len) {
  core::str::lossy::Utf8Chunks chunks(bytes, len);
  auto first = chunks.next();
  if (first.is_none()) return borrow::CowStr::borrowed(Str());
  if (!first.value().has_invalid()) return borrow::CowStr::borrowed(first.value().valid);
  String out = with_capacity(len);
  out.push_str(first.value().valid);
  out.push_str(REPLACEMENT);
  push_lossy_rest(out, chunks);
  return borrow::CowStr::owned(static_cast<String&&>(out));
}

String String::from_utf8_lossy_owned(vec::Vec<u8> bytes) {
  borrow::CowStr text = from_utf8_lossy(bytes.data(), bytes.len());
  if (text.is_borrowed()) return from_utf8_unchecked(static_cast<vec::Vec<u8>&&>(bytes));
  return static_cast<borrow::CowStr&&>(text).into_owned();
}

String FromUtf8Error::into_utf8_lossy() && {
  // The prefix before the error is known to be valid.
  usize valid = error_.valid_up_to;
  String out = String::with_capacity(bytes_.len());
  out.push_str(Str::from_utf8_unchecked(bytes_.data(), valid));
  core::str::lossy::Utf8Chunks chunks(bytes_.data() + valid, bytes_.len() - valid);
  push_lossy_rest(out, chunks);
  return out;
}

}  // namespace vesk::alloc::string
