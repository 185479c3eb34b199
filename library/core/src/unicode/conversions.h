// Case conversion of one character: lower, upper and title case, each to one
// to three characters. Only planes 0 and 1 have mappings.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::core::unicode::unicode_data::conversions {

// Up to three characters; unused slots are 0 (a mapping never yields U+0000
// except for U+0000 itself, in the first slot).
struct CaseMapping {
  char32_t chars[3];

  friend constexpr bool operator==(const CaseMapping& a, const CaseMapping& b) {
    return a.chars[0] == b.chars[0] && a.chars[1] == b.chars[1] && a.chars[2] == b.chars[2];
  }
};

// The mapping of c; c itself when it has none. Characters below U+00C0 (lower)
// or U+00B5 (upper, title) are answered without the tables.
VESK_EXPORT CaseMapping to_lower(char32_t c);
VESK_EXPORT CaseMapping to_upper(char32_t c);
VESK_EXPORT CaseMapping to_title(char32_t c);

// A run of code points within one plane sharing one delta: first (low 16
// bits), first + last_offset, and with EVERY_OTHER only those of first's
// parity. The result is (c + delta) mod 2^16 in c's plane.
struct RangeEntry {
  u16 first;
  u8 last_offset;
  u8 flags;
  u16 delta;
};
inline constexpr u8 EVERY_OTHER = 1;

// A mapping to several characters (low 16 bits, in the source's plane; 0: none).
struct MultiEntry {
  u16 source;
  u16 chars[3];
};

static_assert(sizeof(RangeEntry) == 6 && sizeof(MultiEntry) == 8);

// One direction's tables for one plane, both sorted by code point.
struct PlaneTables {
  const RangeEntry* ranges;
  usize range_count;
  const MultiEntry* multi;
  usize multi_count;
};

// Per plane (0 and 1). TITLE holds only the code points whose title case
// differs from their upper case.
VESK_EXPORT extern const PlaneTables LOWER[2];
VESK_EXPORT extern const PlaneTables UPPER[2];
VESK_EXPORT extern const PlaneTables TITLE[2];

}  // namespace vesk::core::unicode::unicode_data::conversions
