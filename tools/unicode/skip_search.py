"""Skip-search encoding of a property: short offset runs and byte offsets.

The offsets are the lengths of the alternating runs outside and inside the
property, starting from code point 0, so an odd offset index means "inside".
A length that does not fit in a byte ends a run group: it stays in the offsets
as a placeholder (the lookup never reads a group's last offset) and the group's
short-offset-run entry records where the group ends. Entry: low 21 bits the
code point where the next group starts, high 11 bits the index of the group's
first offset. The last group ends past U+10FFFF.
"""

import bisect

END = 0x110000


class SkipSearch:
    def __init__(self, ranges):
        boundaries = [x for r in ranges for x in r]
        self.offsets, self.runs = [], []
        group_start, position = 0, 0
        for b in boundaries:
            length = b - position
            position = b
            if length > 0xFF:
                self.offsets.append(0)
                self.runs.append((position, group_start))
                group_start = len(self.offsets)
            else:
                self.offsets.append(length)
        self.offsets.append(0)
        self.runs.append((END, group_start))
        if len(self.offsets) > 0x7FF:
            raise ValueError("offsets do not fit 11 bits")
        self.encoded_runs = [(start << 21) | end for end, start in self.runs]

    def contains(self, c):
        """The lookup the tables serve, for checking the encoding."""
        group = bisect.bisect_right([end for end, _ in self.runs], c)
        index = self.runs[group][1]
        stop = self.runs[group + 1][1] if group + 1 < len(self.runs) else len(self.offsets)
        base = self.runs[group - 1][0] if group > 0 else 0
        total, running = c - base, 0
        for _ in range(stop - index - 1):
            running += self.offsets[index]
            if running > total:
                break
            index += 1
        return index % 2 == 1
