#!/usr/bin/env python3
"""Checks that the installed headers declare only what a consumer can link.

Every function and variable with external linkage that an installed header
declares without defining it (in that header or any other the unit includes)
must be defined and exported by the shared object; otherwise a consumer that
calls it compiles and fails to link. A variable that a header defines and
that can change must be exported too: else the consumer and the library each
have their own. Templates are skipped: what they call is declared somewhere,
and that declaration is checked itself.

The headers are parsed with libclang (through ctypes, no bindings needed),
which gives each declaration's mangled name, the one the linker looks for.

    check_declarations.py LIB INCLUDE_DIR [compiler flags...]
"""

import ctypes
import glob
import os
import subprocess
import sys

LIBCLANG = ["/usr/lib/llvm-14/lib/libclang.so.1", "libclang-14.so.1", "libclang.so.1"]


class Cursor(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("xdata", ctypes.c_int), ("data", ctypes.c_void_p * 3)]


class Location(ctypes.Structure):
    _fields_ = [("ptr_data", ctypes.c_void_p * 2), ("int_data", ctypes.c_uint)]


class String(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("private_flags", ctypes.c_uint)]


class Range(ctypes.Structure):
    _fields_ = [("ptr_data", ctypes.c_void_p * 2), ("begin", ctypes.c_uint), ("end", ctypes.c_uint)]


class Token(ctypes.Structure):
    _fields_ = [("int_data", ctypes.c_uint * 4), ("ptr_data", ctypes.c_void_p)]


class Type(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("data", ctypes.c_void_p * 2)]


VISITOR = ctypes.CFUNCTYPE(ctypes.c_int, Cursor, Cursor, ctypes.c_void_p)

# Cursor kinds (clang-c/Index.h).
STRUCT, UNION, CLASS, NAMESPACE, LINKAGE_SPEC = 2, 3, 4, 22, 23
FUNCTION, VARIABLE, METHOD, CONSTRUCTOR, DESTRUCTOR, CONVERSION = 8, 9, 21, 24, 25, 26
FRIEND = 603
SCOPES = {STRUCT, UNION, CLASS, NAMESPACE, LINKAGE_SPEC, FRIEND}
CALLABLES = {FUNCTION, VARIABLE, METHOD, CONSTRUCTOR, DESTRUCTOR, CONVERSION}
LINKAGE_EXTERNAL = 4
# CXVisit_Continue, CXVisit_Recurse.
CONTINUE, RECURSE = 1, 2
SEVERITY_ERROR = 3


def load_libclang():
    for name in LIBCLANG:
        try:
            lib = ctypes.CDLL(name)
            break
        except OSError:
            continue
    else:
        sys.exit("check_declarations: libclang not found (" + ", ".join(LIBCLANG) + ")")
    sig = {
        "clang_createIndex": (ctypes.c_void_p, [ctypes.c_int, ctypes.c_int]),
        "clang_parseTranslationUnit": (
            ctypes.c_void_p,
            [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int,
             ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint],
        ),
        "clang_getNumDiagnostics": (ctypes.c_uint, [ctypes.c_void_p]),
        "clang_getDiagnostic": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_uint]),
        "clang_getDiagnosticSeverity": (ctypes.c_int, [ctypes.c_void_p]),
        "clang_formatDiagnostic": (String, [ctypes.c_void_p, ctypes.c_uint]),
        "clang_getTranslationUnitCursor": (Cursor, [ctypes.c_void_p]),
        "clang_visitChildren": (ctypes.c_uint, [Cursor, VISITOR, ctypes.c_void_p]),
        "clang_getCursorLocation": (Location, [Cursor]),
        "clang_getSpellingLocation": (
            None,
            [Location, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_uint),
             ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)],
        ),
        "clang_getFileName": (String, [ctypes.c_void_p]),
        "clang_getCString": (ctypes.c_char_p, [String]),
        "clang_disposeString": (None, [String]),
        "clang_Cursor_getMangling": (String, [Cursor]),
        "clang_getCursorDisplayName": (String, [Cursor]),
        "clang_getCursorDefinition": (Cursor, [Cursor]),
        "clang_Cursor_isNull": (ctypes.c_int, [Cursor]),
        "clang_getCursorLinkage": (ctypes.c_int, [Cursor]),
        "clang_CXXMethod_isPureVirtual": (ctypes.c_uint, [Cursor]),
        "clang_getCursorExtent": (Range, [Cursor]),
        "clang_getCursorType": (Type, [Cursor]),
        "clang_getArrayElementType": (Type, [Type]),
        "clang_isConstQualifiedType": (ctypes.c_uint, [Type]),
        "clang_tokenize": (None, [ctypes.c_void_p, Range, ctypes.POINTER(ctypes.POINTER(Token)),
                                  ctypes.POINTER(ctypes.c_uint)]),
        "clang_getTokenSpelling": (String, [ctypes.c_void_p, Token]),
        "clang_disposeTokens": (None, [ctypes.c_void_p, ctypes.POINTER(Token), ctypes.c_uint]),
    }
    for name, (res, args) in sig.items():
        fn = getattr(lib, name)
        fn.restype = res
        fn.argtypes = args
    return lib


def text(lib, s):
    value = lib.clang_getCString(s)
    lib.clang_disposeString(s)
    return value.decode() if value else ""


def exported(lib_path):
    out = subprocess.run(["nm", "-D", "--defined-only", lib_path], check=True, capture_output=True,
                         text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    lib_path, include = sys.argv[1], os.path.realpath(sys.argv[2])
    flags = sys.argv[3:]
    headers = sorted(glob.glob(os.path.join(include, "vesk", "**", "*.h"), recursive=True))
    if not headers:
        sys.exit("check_declarations: no headers under " + include)
    # The public headers first, as consumers include them: they open the
    # region in which GNU mode's unix macro is out of the way of the library
    # headers' namespaces, and every library header is reached from them.
    library = os.path.join(include, "vesk", "library") + os.sep
    headers.sort(key=lambda h: h.startswith(library))
    unit = "".join('#include "%s"\n' % h for h in headers)

    clang = load_libclang()
    index = clang.clang_createIndex(0, 0)
    args = [a.encode() for a in ["-x", "c++", "-I" + include, "-I" + os.path.join(include, "vesk", "library")] + flags]
    argv = (ctypes.c_char_p * len(args))(*args)

    class Unsaved(ctypes.Structure):
        _fields_ = [("name", ctypes.c_char_p), ("contents", ctypes.c_char_p), ("length", ctypes.c_ulong)]

    source = unit.encode()
    unsaved = Unsaved(b"all_installed.cpp", source, len(source))
    tu = clang.clang_parseTranslationUnit(index, b"all_installed.cpp", argv, len(args),
                                          ctypes.byref(unsaved), 1, 0)
    if not tu:
        sys.exit("check_declarations: libclang could not parse the installed headers")
    errors = []
    for i in range(clang.clang_getNumDiagnostics(tu)):
        d = clang.clang_getDiagnostic(tu, i)
        if clang.clang_getDiagnosticSeverity(d) >= SEVERITY_ERROR:
            errors.append(text(clang, clang.clang_formatDiagnostic(d, 0)))
    if errors:
        sys.exit("check_declarations: the installed headers do not compile:\n" + "\n".join(errors))

    exports = exported(lib_path)
    missing = {}
    checked = [0]

    def where(cursor):
        f = ctypes.c_void_p()
        line = ctypes.c_uint()
        clang.clang_getSpellingLocation(clang.clang_getCursorLocation(cursor), ctypes.byref(f),
                                        ctypes.byref(line), None, None)
        return (text(clang, clang.clang_getFileName(f)) if f.value else ""), line.value

    def defaulted_or_deleted(cursor):
        # "= default" and "= delete" define a function without a body that
        # libclang reports; the declaration's own tokens end with them.
        tokens = ctypes.POINTER(Token)()
        count = ctypes.c_uint()
        clang.clang_tokenize(tu, clang.clang_getCursorExtent(cursor), ctypes.byref(tokens), ctypes.byref(count))
        words = [text(clang, clang.clang_getTokenSpelling(tu, tokens[i])) for i in range(count.value)]
        clang.clang_disposeTokens(tu, tokens, count)
        return len(words) >= 2 and words[-2] == "=" and words[-1] in ("default", "delete")

    def mutable_variable(cursor):
        t = clang.clang_getCursorType(cursor)
        while True:
            element = clang.clang_getArrayElementType(t)
            if element.kind == 0:
                break
            t = element
        return not clang.clang_isConstQualifiedType(t)

    def visit(cursor, _parent, _data):
        kind = cursor.kind
        if kind in SCOPES:
            return RECURSE
        if kind not in CALLABLES:
            return CONTINUE
        path, line = where(cursor)
        if not os.path.realpath(path).startswith(include + os.sep):
            return CONTINUE
        if clang.clang_getCursorLinkage(cursor) != LINKAGE_EXTERNAL:
            return CONTINUE
        if kind == METHOD and clang.clang_CXXMethod_isPureVirtual(cursor):
            return CONTINUE
        if not clang.clang_Cursor_isNull(clang.clang_getCursorDefinition(cursor)):
            if kind != VARIABLE or not mutable_variable(cursor):
                return CONTINUE
            problem = "defined in an installed header and mutable, not exported"
        elif kind != VARIABLE and defaulted_or_deleted(cursor):
            return CONTINUE
        else:
            problem = "declared in an installed header, not exported"
        checked[0] += 1
        name = text(clang, clang.clang_Cursor_getMangling(cursor))
        if name not in exports:
            key = (os.path.relpath(path, include), line, text(clang, clang.clang_getCursorDisplayName(cursor)))
            missing[key] = problem
        return CONTINUE

    clang.clang_visitChildren(clang.clang_getTranslationUnitCursor(tu), VISITOR(visit), None)
    if missing:
        report = "\n".join("  %s:%d: %s (%s)" % (*key, why) for key, why in sorted(missing.items()))
        sys.exit("check_declarations: not exported by %s:\n%s" % (os.path.basename(lib_path), report))
    print("check_declarations: %d declarations, each exported" % checked[0])


if __name__ == "__main__":
    main()
