"""Printable tables: which code points debug escaping may show as they are.

Not printable: the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp and Zs, except
the ASCII space. For plane 0 and plane 1 each, the non-printable ranges of one
or two code points become singletons, listed by high byte: (high byte, count)
pairs, then the low bytes. The other ranges become a list of alternating run
lengths, printable first, from the start of the plane: one byte below 0x80,
otherwise two bytes, (b & 0x7F) << 8 | next. Above plane 1, the non-printable
ranges are listed as they are.
"""

NOT_PRINTABLE = ("Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp", "Zs")
SINGLETON_MAX = 2


def not_printable(db):
    out = set()
    for c in range(0x110000):
        if db.category.get(c, "Cn") in NOT_PRINTABLE:
            out.add(c)
    out.discard(0x20)
    return out


class PlanePrintable:
    def __init__(self, ranges):
        """ranges: half-open non-printable ranges within the plane, relative to its start."""
        singletons = [c for a, b in ranges if b - a <= SINGLETON_MAX for c in range(a, b)]
        self.pairs, self.lows = [], []
        for c in singletons:
            if self.pairs and self.pairs[-1][0] == c >> 8 and self.pairs[-1][1] < 0xFF:
                self.pairs[-1][1] += 1
            else:
                self.pairs.append([c >> 8, 1])
            self.lows.append(c & 0xFF)
        self.pairs = [tuple(p) for p in self.pairs]
        self.runs, position = [], 0
        for a, b in ranges:
            if b - a > SINGLETON_MAX:
                self.runs += [a - position, b - a]
                position = b
        self.encoded = []
        for length in self.runs:
            if length < 0x80:
                self.encoded.append(length)
            elif length <= 0x7FFF:
                self.encoded += [0x80 | (length >> 8), length & 0xFF]
            else:
                raise ValueError("run of %d code points does not fit 15 bits" % length)

    def printable(self, low):
        """The lookup the tables serve, for checking the encoding."""
        start = 0
        for high, count in self.pairs:
            end = start + count
            if high == low >> 8:
                if (low & 0xFF) in self.lows[start:end]:
                    return False
            elif high > low >> 8:
                break
            start = end
        x, current = low, True
        for length in self.runs:
            x -= length
            if x < 0:
                break
            current = not current
        return current
