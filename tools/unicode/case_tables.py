"""Case conversion tables for one direction (lower, upper or title) and one plane.

Range entries (6 bytes): u16 first code point within the plane, u8 length minus
one, u8 flags (bit 0: only every other code point, those of first's parity),
u16 delta added modulo 2^16. Multi entries (8 bytes): u16 source, then up to
three u16 results (0: none). The lookup takes the range entry with the greatest
first code point not above c; when c is outside it, the multi entries decide,
and a miss there means "no mapping".
"""

import bisect

EVERY_OTHER = 1
MAX_SPAN = 256


class PlaneTable:
    def __init__(self, plane, mappings):
        """mappings: code point -> list of one to three code points, all in `plane`."""
        base = plane << 16
        single, multi = {}, {}
        for c, seq in mappings.items():
            if c >> 16 != plane or any(x >> 16 != plane for x in seq):
                raise ValueError("mapping of U+%04X leaves its plane" % c)
            if len(seq) == 1:
                single[c - base] = seq[0] - base
            else:
                multi[c - base] = [x - base for x in seq]
        self.ranges = self._ranges(single)
        self.multi = sorted((c, seq + [0] * (3 - len(seq))) for c, seq in multi.items())
        self.plane = plane

    @staticmethod
    def _ranges(single):
        """Greedy runs: consecutive code points with one delta, or every other one.

        A run of every other code point never steps over a code point with a
        one-character mapping of its own (the lookup would pick this entry for it
        and miss), while a code point with a multi-character mapping may be
        stepped over: its parity sends it on to the multi entries.
        """
        delta = {c: (d - c) & 0xFFFF for c, d in single.items()}
        ranges, done = [], set()
        for c in sorted(single):
            if c in done:
                continue
            n1 = 1
            while n1 < MAX_SPAN and delta.get(c + n1) == delta[c] and c + n1 not in done:
                n1 += 1
            n2 = 1
            while (2 * n2 < MAX_SPAN and delta.get(c + 2 * n2) == delta[c] and c + 2 * n2 - 1 not in single
                   and c + 2 * n2 not in done):
                n2 += 1
            if n1 >= n2:
                ranges.append((c, n1 - 1, 0, delta[c]))
                done.update(range(c, c + n1))
            else:
                ranges.append((c, 2 * (n2 - 1), EVERY_OTHER, delta[c]))
                done.update(range(c, c + 2 * n2, 2))
        return ranges

    def lookup(self, c):
        """The lookup the tables serve, for checking the encoding: a list or None."""
        low = c & 0xFFFF
        base = c & ~0xFFFF
        at = bisect.bisect_right(self.ranges, (low, 0xFFFF, 0xFF, 0xFFFF))
        if at:
            first, span, flags, delta = self.ranges[at - 1]
            if low - first <= span and (not flags & EVERY_OTHER or (low - first) % 2 == 0):
                return [base | ((low + delta) & 0xFFFF)]
        at = bisect.bisect_left(self.multi, (low,))
        if at < len(self.multi) and self.multi[at][0] == low:
            return [base | x for x in self.multi[at][1] if x]
        return None
