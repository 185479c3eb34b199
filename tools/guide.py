#!/usr/bin/env python3
"""Keeps the code and output blocks of docs/guide.md equal to the files of
docs/examples.

  python3 tools/guide.py check     fail when a block differs from its file, or
                                   an example (NAME.cpp with its output
                                   NAME.out) is missing from the guide
  python3 tools/guide.py update    rewrite every block from its file

A block is the fenced block right after a marker line naming its file,
relative to docs/:

  <!-- file: examples/formatting.cpp -->
  ```cpp
  ...the file, byte for byte...
  ```

Python 3 standard library only.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
GUIDE = os.path.join(DOCS, "guide.md")
MARKER = re.compile(r"^<!-- file: (\S+) -->\n$")
FENCES = {".cpp": "```cpp\n", ".out": "```text\n"}


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def blocks(lines):
    """Yields (file, first line, end line) for each marked block: the block's
    content is lines[first:end], between its fences."""
    for i, line in enumerate(lines):
        m = MARKER.match(line)
        if not m:
            continue
        name = m.group(1)
        fence = FENCES.get(os.path.splitext(name)[1], "```\n")
        if i + 1 >= len(lines) or lines[i + 1] != fence:
            raise SystemExit(f"guide.md:{i + 2}: expected {fence.strip()} after the marker of {name}")
        end = i + 2
        while end < len(lines) and lines[end] != "```\n":
            end += 1
        if end == len(lines):
            raise SystemExit(f"guide.md:{i + 2}: the block of {name} is not closed")
        yield name, i + 2, end


def examples():
    folder = os.path.join(DOCS, "examples")
    names = sorted(n for n in os.listdir(folder) if os.path.splitext(n)[1] in FENCES)
    return ["examples/" + n for n in names]


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "check"
    if mode not in ("check", "update"):
        raise SystemExit(__doc__)
    lines = read(GUIDE).splitlines(keepends=True)
    problems = []
    seen = {}
    replaced = []
    for name, first, end in blocks(lines):
        seen[name] = seen.get(name, 0) + 1
        path = os.path.join(DOCS, name)
        if not os.path.isfile(path):
            problems.append(f"guide.md:{first}: {name} does not exist")
            continue
        content = read(path)
        if not content.endswith("\n"):
            problems.append(f"{name}: does not end with a newline")
        if "".join(lines[first:end]) != content:
            problems.append(f"guide.md:{first}: the block differs from {name}")
            replaced.append((first, end, content.splitlines(keepends=True)))
    for name in examples():
        stem, ext = os.path.splitext(name)
        partner = stem + (".out" if ext == ".cpp" else ".cpp")
        if not os.path.isfile(os.path.join(DOCS, partner)):
            problems.append(f"{name} has no {partner}")
        if seen.get(name, 0) != 1:
            problems.append(f"{name} appears {seen.get(name, 0)} times in guide.md, not once")
    if mode == "update":
        for first, end, content in reversed(replaced):
            lines[first:end] = content
        with open(GUIDE, "w", encoding="utf-8", newline="") as f:
            f.write("".join(lines))
        problems = [p for p in problems if "the block differs" not in p]
    for p in problems:
        print(p, file=sys.stderr)
    if problems and mode == "check":
        print("(python3 tools/guide.py update copies the files into their blocks)", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
