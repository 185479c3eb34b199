/*
 * Searches a text for one character from either end. The constructor encodes the needle as UTF-8
 * once; next and next_back decode one character and compare code points, while the two match
 * methods scan for the encoded form's last byte. All four narrow the same range
 * finger_..finger_back_, and once it is empty the search is over in both directions.
 */
#include "core/src/str/pattern/char_searcher.h"

#include "core/src/char/methods.h"
#include "core/src/slice/memchr.h"
#include "core/src/str/validations.h"

namespace vesk::core::str::pattern {

namespace {

// memrchr for callers that scan short slices themselves.
Option<usize> last_index_of(u8 x, const u8* bytes, usize len) {
  if (len < 8) {
    // Keeping i one above the index lets the unsigned loop stop at 0 without wrapping.
    for (usize i = len; i > 0; --i)
      if (bytes[i - 1] == x) return i - 1;
    return None;
  }
  return slice::memchr::memrchr(x, bytes, len);
}

bool same_bytes(const u8* a, const u8* b, usize n) {
  for (usize i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

CharSearcher::CharSearcher(Str haystack, char32_t needle)
    : haystack_(haystack), finger_(0), finger_back_(haystack.len()), needle_(needle), utf8_encoded_{} {
  utf8_size_ = static_cast<u8>(char_::encode_utf8_raw(static_cast<u32>(needle), utf8_encoded_));
}

SearchStep CharSearcher::next() {
  if (finger_ >= finger_back_) return SearchStep::Done();
  const u8* p = haystack_.bytes() + finger_;
  const u8* start = p;
  char32_t c = static_cast<char32_t>(validations::next_code_point(p));
  usize old = finger_;
  // The decoder advanced p, so the distance is this character's length in bytes.
  finger_ += static_cast<usize>(p - start);
  return c == needle_ ? SearchStep::Match(old, finger_) : SearchStep::Reject(old, finger_);
}

SearchStep CharSearcher::next_back() {
  if (finger_ >= finger_back_) return SearchStep::Done();
  const u8* end = haystack_.bytes() + finger_back_;
  const u8* p = end;
  char32_t c = static_cast<char32_t>(validations::next_code_point_reverse(p));
  usize old = finger_back_;
  finger_back_ -= static_cast<usize>(end - p);
  return c == needle_ ? SearchStep::Match(finger_back_, old) : SearchStep::Reject(finger_back_, old);
}

Option<Span> CharSearcher::next_match() {
  const u8* h = haystack_.bytes();
  const usize size = utf8_size_;
  const u8 last = utf8_encoded_[size - 1];
  while (finger_ < finger_back_) {
    Option<usize> at = slice::memchr::memchr(last, h + finger_, finger_back_ - finger_);
    if (at.is_none()) break;
    // Stepping past the hit before comparing guarantees progress. For é (C3 A9) in C2 A9 C3 A9,
    // the hit at 1 fails on C2 and the next one gives 2..4.
    finger_ += at.value() + 1;
    // The bytes before a hit on a continuation byte may belong to another
    // character; the whole form must match.
    if (finger_ >= size && same_bytes(h + finger_ - size, utf8_encoded_, size))
      return Span{finger_ - size, finger_};
  }
  finger_ = finger_back_;
  return None;
}

Option<Span> CharSearcher::next_match_back() {
  const u8* h = haystack_.bytes();
  const usize size = utf8_size_;
  const u8 last = utf8_encoded_[size - 1];
  while (finger_ < finger_back_) {
    Option<usize> at = last_index_of(last, h + finger_, finger_back_ - finger_);
    if (at.is_none()) break;
    usize index = finger_ + at.value();
    // A hit too near the start has no room for the whole form, and the subtraction would wrap.
    if (index + 1 >= size) {
      usize start = index + 1 - size;
      if (same_bytes(h + start, utf8_encoded_, size)) {
        finger_back_ = start;
        return Span{start, index + 1};
      }
    }
    // Only the hit byte is dropped, since the bytes before it may still hold a match.
    finger_back_ = index;
  }
  finger_back_ = finger_;
  return None;
}

}  // namespace vesk::core::str::pattern
