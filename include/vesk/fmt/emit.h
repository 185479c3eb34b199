// Writing the template bytes of a parsed format string.
#pragma once

#include "core/src/fmt/template_tag.h"
#include "core/src/primitive.h"
#include "vesk/fmt/parse.h"
#include "vesk/fmt/plan.h"

namespace vesk::fmt::detail {

// Turns the pieces of a parsed format string into a byte sequence: literal text with its length in
// front, placeholders as a tag byte with optional fields, and an end mark. emit() does the same
// walk with or without an output buffer, so a first call with null gives the size and a second one
// fills storage such as Array. The argument numbers come from the Plan, which is indexed by piece,
// just like the parsed string.
template <class T, usize N>
struct Array {
  // C++ has no arrays of length zero, so one element is kept while size still says 0.
  T data[N == 0 ? 1 : N] = {};
  static constexpr usize size = N;
};

namespace tag = core::fmt::template_tag;

// The largest prefix of text[begin, begin + len) of at most `max` bytes that
// ends on a character boundary.
constexpr usize piece_len(const char* text, usize begin, usize len, usize max) {
  if (len <= max) return len;
  usize n = max;
  while (n > 0 && (static_cast<u8>(text[begin + n]) & 0xC0) == 0x80) --n;
  return n;
}

// Emits the template into `out` (or only measures it when out is null).
template <usize N, usize P>
constexpr usize emit(const Parsed<N, P>& parsed, const Plan<P>& plan, u8* out) {
  usize n = 0;
  auto put = [&](u32 byte) {
    if (out != nullptr) out[n] = static_cast<u8>(byte);
    ++n;
  };
  auto put16 = [&](u32 v) {
    // Low byte first.
    put(v & 0xFF);
    put((v >> 8) & 0xFF);
  };
  u32 counter = 0;
  for (usize i = 0; i < parsed.n_pieces; ++i) {
    const Piece& p = parsed.pieces[i];
    if (p.literal) {
      usize begin = p.begin;
      usize left = p.len;
      while (left > 0) {
        usize chunk = piece_len(parsed.text, begin, left, tag::MAX_LONG_LITERAL);
        // A short chunk has its length as the tag byte itself.
        if (chunk <= tag::MAX_SHORT_LITERAL) {
          put(static_cast<u32>(chunk));
        } else {
          put(tag::LONG_LITERAL);
          put16(static_cast<u32>(chunk));
        }
        if (out != nullptr)
          for (usize k = 0; k < chunk; ++k) out[n + k] = static_cast<u8>(parsed.text[begin + k]);
        n += chunk;
        begin += chunk;
        left -= chunk;
      }
      continue;
    }
    const Placeholder& ph = p.ph;
    u32 index = plan.value_record[i];
    u32 t = tag::PLACEHOLDER;
    if (ph.flags != core::fmt::flags::DEFAULT) t |= tag::HAS_OPTIONS;
    if (ph.width.kind != CountKind::None) t |= tag::HAS_WIDTH;
    if (ph.precision.kind != CountKind::None) t |= tag::HAS_PRECISION;
    // The index is left out when it is the one after the previous placeholder's. For records 0, 1,
    // 0 only the third is written out, and counting then goes on from 1.
    if (index != counter) t |= tag::HAS_INDEX;
    if (ph.width.kind == CountKind::Argument) t |= tag::WIDTH_IS_ARG;
    if (ph.precision.kind == CountKind::Argument) t |= tag::PRECISION_IS_ARG;
    put(t);
    // The fields follow in a fixed order, options, width, precision, index, with nothing but the
    // tag bits to say which are there.
    if (t & tag::HAS_OPTIONS) {
      put(ph.flags & 0xFF);
      put((ph.flags >> 8) & 0xFF);
      put((ph.flags >> 16) & 0xFF);
      put((ph.flags >> 24) & 0xFF);
    }
    if (t & tag::HAS_WIDTH)
      put16(ph.width.kind == CountKind::Argument ? plan.width_record[i] : ph.width.value);
    if (t & tag::HAS_PRECISION)
      put16(ph.precision.kind == CountKind::Argument ? plan.precision_record[i] : ph.precision.value);
    if (t & tag::HAS_INDEX) put16(index);
    counter = index + 1;
  }
  put(tag::END);
  return n;
}

}  // namespace vesk::fmt::detail
