#!/usr/bin/env python3
"""Checks that every source under library/ and include/vesk includes only what
its layer may reach, and lists each offending #include line.

  core    facilities without heap or operating system: only core, and the
          encoder's core part (include/vesk/fmt/ without format.h)
  alloc   the heap: core and alloc (and the encoder, format.h included)
  std     the operating system through sys: core, alloc, std and the encoder
          (include/vesk/fmt/ without fd.h and std_string.h)
  sys     library/std/src/sys, the Linux layer: all of the above, and the only
          layer in library/ that includes operating-system and C library headers
  user    the front end's headers under include/vesk that C++ users include
          (the short names, descriptor writing, C++ strings): anything, C++'s
          own library included; nothing in library/ includes them

Angle-bracket headers that are header-only parts of C++ or compiler
intrinsics (HEADER_ONLY) may be included anywhere; every other one counts as
an operating-system header. Python 3 standard library only.
"""

import os
import re
import sys

RANK = {"core": 0, "alloc": 1, "std": 2, "sys": 2, "user": 3}

# First match wins; paths are relative to the repository root.
FILE_LAYERS = [
    ("library/core/src/", "core"),
    ("library/alloc/src/", "alloc"),
    ("library/std/src/sys/", "sys"),
    ("library/std/src/", "std"),
    ("include/vesk/fmt/format.h", "alloc"),
    ("include/vesk/fmt/fd.h", "user"),
    ("include/vesk/fmt/std_string.h", "user"),
    ("include/vesk/fmt/", "core"),
    ("include/vesk/", "user"),
]

# Header-only parts of C++ (no library code, no system calls) and the
# compiler's own headers for types, limits and vector intrinsics.
HEADER_ONLY = {
    "atomic", "bit", "cfloat", "climits", "compare", "concepts", "cstdarg", "cstddef", "cstdint",
    "initializer_list", "limits", "new", "source_location", "type_traits", "version",
    "float.h", "stdarg.h", "stddef.h", "stdint.h",
    "cpuid.h", "emmintrin.h", "immintrin.h", "pmmintrin.h", "smmintrin.h", "tmmintrin.h", "xmmintrin.h",
}

SOURCE_SUFFIXES = (".h", ".cpp", ".inc", ".S")
INCLUDE = re.compile(r'^\s*#\s*(?:include|include_next|import)\s*([<"])([^>"]+)[>"]')

ALLOWED = {
    "core": "core may include only core and the encoder's core part (include/vesk/fmt/, not format.h)",
    "alloc": "alloc may include only core and alloc",
    "std": "std outside std/src/sys may include core, alloc and std, and no operating-system header",
    "sys": "library/ does not include the front end's user headers",
    "user": "",
}


def layer_of(path):
    for prefix, layer in FILE_LAYERS:
        if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
            return layer
    return None


def target_layer(bracket, name):
    """The layer that an #include reaches: a layer name, 'os', or None when unknown."""
    if bracket == "<":
        return None if name in HEADER_ONLY else "os"
    if name.startswith("vesk/"):
        return layer_of("include/" + name)
    for root in ("core/", "alloc/", "std/"):
        if name.startswith(root):
            return layer_of("library/" + name)
    return None


def check_file(root, path):
    problems = []
    layer = layer_of(path)
    if layer is None:
        return [f"{path}: in no layer; add its directory to FILE_LAYERS in tools/check_layers.py"]
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, name = m.groups()
            shown = f"#include {bracket}{name}{'>' if bracket == '<' else chr(34)}"
            target = target_layer(bracket, name)
            if bracket == "<" and target is None:
                continue
            if target is None:
                problems.append(f"{path}:{number}: {shown}: names no file of a known layer")
            elif target == "os":
                if layer not in ("sys", "user"):
                    problems.append(
                        f"{path}:{number}: {shown}: operating-system header, which only library/std/src/sys "
                        "includes (header-only C++ headers are listed in HEADER_ONLY)")
            elif RANK[target] > RANK[layer]:
                problems.append(f"{path}:{number}: {shown}: reaches {target}; {ALLOWED[layer]}")
    return problems


def sources(root):
    for top in ("library", "include/vesk"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(sys.argv) > 1:
        root = sys.argv[1]
    checked = 0
    problems = []
    for path in sources(root):
        checked += 1
        problems += check_file(root, path)
    if problems:
        print(f"layer check: {len(problems)} include(s) cross a layer boundary:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print(f"layer check: {checked} files, every include within its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
