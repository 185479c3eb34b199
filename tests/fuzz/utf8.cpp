// Fuzz target: UTF-8 validation, chunking and lossy conversion of arbitrary
// bytes, checked against a plain reference decoder and against each other.
#include <stdlib.h>
#include <string.h>

#include <cstdint>

#include "alloc/src/borrow/cow.h"
#include "alloc/src/string/string.h"
#include "core/src/str/converts.h"
#include "core/src/str/lossy.h"

namespace {

using vesk::u8;
using vesk::usize;

void check(bool ok) {
  if (!ok) abort();
}

// The length of the valid sequence at s[i], or the number of bytes of the bad
// sequence that can be skipped (negative), or 0 when the input ends first.
int reference_step(const u8* s, usize n, usize i) {
  u8 b = s[i];
  if (b < 0x80) return 1;
  int w = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (w == 0) return -1;
  u8 lo = 0x80, hi = 0xBF;
  if (b == 0xE0) lo = 0xA0;
  if (b == 0xED) hi = 0x9F;
  if (b == 0xF0) lo = 0x90;
  if (b == 0xF4) hi = 0x8F;
  for (int k = 1; k < w; ++k) {
    if (i + k >= n) return 0;
    u8 c = s[i + k];
    bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
    if (!ok) return -k;
  }
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* s = new u8[size];
  if (size != 0) memcpy(s, data, size);

  // Validation against the reference.
  usize i = 0;
  int step = 1;
  while (i < size && (step = reference_step(s, size, i)) > 0) i += static_cast<usize>(step);
  auto valid = vesk::core::str::converts::from_utf8(s, size);
  if (i == size) {
    check(valid.is_ok() && valid.value().len() == size);
  } else {
    check(valid.is_err() && valid.error().valid_up_to == i);
    if (step == 0)
      check(valid.error().error_len.is_none());
    else
      check(valid.error().error_len.is_some() && valid.error().error_len.value() == -step);
  }

  // Chunks tile the input: valid text, then 1 to 3 invalid bytes, in order.
  vesk::core::str::lossy::Utf8Chunks chunks(s, size);
  usize at = 0;
  usize pieces = 0;
  for (;;) {
    auto c = chunks.next();
    if (c.is_none()) break;
    const auto& chunk = c.value();
    check(chunk.valid.bytes() == s + at);
    check(vesk::core::str::converts::from_utf8(chunk.valid.bytes(), chunk.valid.len()).is_ok());
    at += chunk.valid.len();
    check(chunk.invalid_ptr == s + at && chunk.invalid_len <= 3);
    check(chunk.invalid_len > 0 || at == size);
    at += chunk.invalid_len;
    pieces += chunk.invalid_len > 0;
  }
  check(at == size);

  // Lossy conversion: borrowed exactly when valid, one U+FFFD per piece.
  auto lossy = vesk::alloc::string::String::from_utf8_lossy(s, size);
  check(lossy.is_borrowed() == valid.is_ok());
  if (lossy.is_borrowed()) check(size == 0 || lossy.as_str().bytes() == s);
  vesk::Str text = lossy.as_str();
  check(vesk::core::str::converts::from_utf8(text.bytes(), text.len()).is_ok());
  usize replacements = 0;
  for (usize k = 0; k + 2 < text.len(); ++k)
    replacements += text.bytes()[k] == 0xEF && text.bytes()[k + 1] == 0xBF && text.bytes()[k + 2] == 0xBD;
  check(replacements >= pieces);

  delete[] s;
  return 0;
}
