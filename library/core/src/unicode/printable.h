// Whether debug escaping may show a character as it is. Not printable: the
// general categories Cc, Cf, Cs, Co, Cn, Zl, Zp and Zs, except the ASCII space.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::core::unicode::printable {

VESK_EXPORT bool is_printable(char32_t c);

namespace detail {

// Planes 0 and 1. The non-printable code points that stand alone (or in pairs)
// are listed by high byte: pairs of (high byte, count) in increasing order,
// and, in the same order, their low bytes. The rest of the plane is a list of
// alternating run lengths, printable first, from the start of the plane; a
// byte with bit 7 set starts a two-byte length ((b & 0x7F) << 8 | next).
struct SingletonPair {
  u8 high;
  u8 count;
};

struct PlaneTables {
  const SingletonPair* singletons;
  usize singleton_count;
  const u8* singleton_lows;
  usize singleton_low_count;
  const u8* runs;
  usize run_bytes;
};

// Inclusive ranges of the non-printable code points above plane 1.
struct HighRange {
  u32 first;
  u32 last;
};

extern const PlaneTables PLANES[2];
extern const HighRange HIGH_NOT_PRINTABLE[];
extern const usize HIGH_NOT_PRINTABLE_COUNT;

bool check(u16 low, const PlaneTables& t);

}  // namespace detail

}  // namespace vesk::core::unicode::printable
