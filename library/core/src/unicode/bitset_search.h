// Membership in a property stored as a bitset of 64-bit words.
//
// Word c / 64 holds code point c at bit c % 64. Words come 16 to a chunk: the
// chunk map gives, per 1024 code points, an index chunk whose bytes name the
// chunk's words. A word index below the number of canonical words names a
// canonical word; above, a derived word: a (canonical index, mapping) pair. The
// mapping inverts the canonical word when bit 6 is set, then shifts it right
// (bit 7 set) or rotates it left by the low 6 bits.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::unicode::unicode_data {

template <usize CHUNKS, usize INDEX_CHUNKS, usize CANONICAL, usize MAPPED>
inline bool bitset_search(u32 c, const u8 (&chunks_map)[CHUNKS], const u8 (&index_chunks)[INDEX_CHUNKS][16],
                          const u64 (&canonical)[CANONICAL], const u8 (&mapping)[MAPPED][2]) {
  u32 bucket = c / 64;
  u32 chunk_slot = bucket / 16;
  if (chunk_slot >= CHUNKS) return false;
  u8 index = index_chunks[chunks_map[chunk_slot]][bucket % 16];
  u64 word;
  if (index < CANONICAL) {
    word = canonical[index];
  } else {
    const u8* derived = mapping[index - CANONICAL];
    word = canonical[derived[0]];
    u8 how = derived[1];
    if (how & 0x40) word = ~word;
    u32 by = how & 0x3F;
    if (how & 0x80) {
      word >>= by;
    } else if (by != 0) {
      word = (word << by) | (word >> (64 - by));
    }
  }
  return ((word >> (c % 64)) & 1) != 0;
}

}  // namespace vesk::core::unicode::unicode_data
