"""Bitset encoding of a property: chunk map, index chunks, canonical and derived words.

A code point c lives in 64-bit word c / 64. Words are grouped 16 to a chunk (1024
code points); the chunk map gives each chunk's index chunk, whose 16 bytes give
the word index of each of its words. Word indices below the number of canonical
words name a canonical word; the others name a derived word: a canonical word
index and a mapping byte (bit 6 invert, bit 7 shift right, else rotate left, by
the low 6 bits).
"""

CHUNK_WORDS = 16
MASK64 = (1 << 64) - 1
INVERT = 0x40
SHIFT_RIGHT = 0x80


def _rotate_left(word, by):
    return ((word << by) | (word >> (64 - by))) & MASK64 if by else word


def apply_mapping(word, mapping):
    if mapping & INVERT:
        word = ~word & MASK64
    by = mapping & 0x3F
    return word >> by if mapping & SHIFT_RIGHT else _rotate_left(word, by)


def _derivable(word):
    """Words reachable from `word` by one mapping, each with the first mapping that reaches it.

    Rotations (of the word and of its inverse) and right shifts of the word
    itself; inverted shifts are never needed by the data and are left out.
    """
    found = {}
    for mapping in [r for r in range(64)] + [INVERT | r for r in range(64)] + [SHIFT_RIGHT | s for s in range(1, 64)]:
        found.setdefault(apply_mapping(word, mapping), mapping)
    found.pop(word, None)
    return found


def canonicalize(unique_words):
    """Splits the words into canonical ones and ones derived from a canonical word.

    Greedy: the word that derives the most words still unassigned becomes
    canonical (ties go to the smaller word), and those words are derived from it.
    """
    reach = {w: _derivable(w) for w in unique_words}
    remaining = set(unique_words)
    canonical, derived = [], []
    while remaining:
        best = max(sorted(remaining), key=lambda w: len(reach[w].keys() & remaining))
        remaining.discard(best)
        for w in sorted(reach[best].keys() & remaining):
            derived.append((w, len(canonical), reach[best][w]))
            remaining.discard(w)
        canonical.append(best)
    return canonical, derived


class Bitset:
    def __init__(self, members):
        last = max(members)
        chunk_count = (last // 64 + CHUNK_WORDS) // CHUNK_WORDS
        words = [0] * (chunk_count * CHUNK_WORDS)
        for c in members:
            words[c // 64] |= 1 << (c % 64)
        self.canonical, derived = canonicalize(sorted(set(words) | {0}))
        self.mapping = [(ci, m) for _, ci, m in derived]
        index_of = {w: i for i, w in enumerate(self.canonical)}
        for j, (w, _, _) in enumerate(derived):
            index_of[w] = len(self.canonical) + j
        if len(index_of) > 256:
            raise ValueError("more than 256 distinct words")
        self.index_chunks, self.chunk_map, seen = [], [], {}
        for k in range(chunk_count):
            chunk = tuple(index_of[w] for w in words[k * CHUNK_WORDS:(k + 1) * CHUNK_WORDS])
            if chunk not in seen:
                seen[chunk] = len(self.index_chunks)
                self.index_chunks.append(chunk)
            self.chunk_map.append(seen[chunk])
        if len(self.index_chunks) > 256:
            raise ValueError("more than 256 index chunks")

    def contains(self, c):
        """The lookup the tables serve, for checking the encoding."""
        bucket = c // 64
        if bucket // CHUNK_WORDS >= len(self.chunk_map):
            return False
        index = self.index_chunks[self.chunk_map[bucket // CHUNK_WORDS]][bucket % CHUNK_WORDS]
        if index < len(self.canonical):
            word = self.canonical[index]
        else:
            ci, m = self.mapping[index - len(self.canonical)]
            word = apply_mapping(self.canonical[ci], m)
        return (word >> (c % 64)) & 1 == 1
