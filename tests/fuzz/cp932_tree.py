#!/usr/bin/env python3
"""Copies the sources for the clang build of the fuzz harnesses, with every
narrow string and character literal that holds other than ASCII written as
octal escapes of its code page 932 bytes.

GCC builds the program with -fexec-charset=CP932, which turns the UTF-8 of
each narrow literal into code page 932 through iconv; clang only knows UTF-8.
The copy makes clang see the very bytes GCC makes, through the same iconv
conversion ("CP932" of the C library), so the harnesses run the game's code
with the game's texts. Comments, u8/u/U/L literals and ASCII stay as they
are, and no line moves, so reports point at the same lines.

    cp932_tree.py SOURCE_ROOT DEST_ROOT PART...   copies the parts (files or
                                                  folders) of the tree
    cp932_tree.py --literal TEXT                  prints TEXT as the escapes

A file is written only when its content changes, and files gone from the
source are removed from the copy, so builds of the copy stay incremental.
The copy's root gets the marker file ".cp932-literals".
"""
import ctypes
import ctypes.util
import os
import sys

MARKER = ".cp932-literals"
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".inc")

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]


def to_cp932(text):
    """The code page 932 bytes of text, converted as GCC converts them."""
    cd = _libc.iconv_open(b"CP932", b"UTF-8")
    if cd == ctypes.c_void_p(-1).value:
        raise RuntimeError("iconv has no CP932")
    try:
        data = text.encode("utf-8")
        inbuf = ctypes.c_char_p(data)
        inleft = ctypes.c_size_t(len(data))
        out = ctypes.create_string_buffer(len(data) * 2 + 16)
        outbuf = ctypes.c_char_p(ctypes.addressof(out))
        outleft = ctypes.c_size_t(len(out))
        if _libc.iconv(cd, ctypes.byref(inbuf), ctypes.byref(inleft), ctypes.byref(outbuf),
                       ctypes.byref(outleft)) == ctypes.c_size_t(-1).value:
            raise ValueError("%r cannot be written in code page 932" % text)
        return out.raw[:len(out) - outleft.value]
    finally:
        _libc.iconv_close(cd)


def escapes(text):
    return "".join("\\%03o" % b for b in to_cp932(text))


PREFIXES = {"u8", "u", "U", "L"}


def convert(source, name="<source>"):
    """The source with its non-ASCII narrow literals as octal escapes."""
    out = []
    i, n = 0, len(source)
    word = ""  # the identifier or number just before, for prefixes and separators
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
            out.append(source[i:j])
            i, word = j, ""
            continue
        if source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(source[i:j])
            i, word = j, ""
            continue
        if c == '"' and word.endswith("R") and word[:-1] in PREFIXES | {""}:
            # A raw string: copied as it stands; a narrow one may hold ASCII only.
            open_paren = source.find("(", i)
            delimiter = source[i + 1:open_paren]
            end = source.find(")" + delimiter + '"', open_paren)
            if open_paren < 0 or end < 0:
                raise ValueError("%s: unterminated raw string" % name)
            end += len(delimiter) + 2
            literal = source[i:end]
            if word == "R" and any(ord(ch) > 127 for ch in literal):
                raise ValueError("%s: a narrow raw string holds other than ASCII" % name)
            out.append(literal)
            i, word = end, ""
            continue
        if c == "'" and word[:1].isdigit():
            out.append(c)  # a digit separator
            i += 1
            continue
        if c in "\"'":
            narrow = word not in PREFIXES
            j = i + 1
            body = []
            while j < n and source[j] != c:
                if source[j] == "\\":
                    body.append(source[j:j + 2])
                    j += 2
                    continue
                if source[j] == "\n":
                    raise ValueError("%s: unterminated literal" % name)
                ch = source[j]
                body.append(escapes(ch) if narrow and ord(ch) > 127 else ch)
                j += 1
            out.append(c + "".join(body) + c)
            i, word = j + 1, ""
            continue
        if c.isalnum() or c == "_" or (c == "." and word[:1].isdigit()):
            word += c
        else:
            word = ""
        out.append(c)
        i += 1
    return "".join(out)


def copy_file(src, dest):
    with open(src, "rb") as f:
        data = f.read()
    if src.endswith(SOURCE_SUFFIXES):
        data = convert(data.decode("utf-8"), src).encode("utf-8")
    if os.path.exists(dest):
        with open(dest, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with open(dest, "wb") as f:
        f.write(data)


def sync(source_root, dest_root, parts):
    wanted = set()
    for part in parts:
        src = os.path.join(source_root, part)
        if os.path.isfile(src):
            files = [part]
        else:
            files = [os.path.relpath(os.path.join(d, f), source_root)
                     for d, _, names in os.walk(src) for f in names]
        for rel in files:
            copy_file(os.path.join(source_root, rel), os.path.join(dest_root, rel))
            wanted.add(rel)
    for part in parts:
        dest = os.path.join(dest_root, part)
        if os.path.isdir(dest):
            for d, _, names in os.walk(dest):
                for f in names:
                    rel = os.path.relpath(os.path.join(d, f), dest_root)
                    if rel not in wanted:
                        os.remove(os.path.join(d, f))
    with open(os.path.join(dest_root, MARKER), "w") as f:
        f.write("Narrow literals are code page 932 escapes (tests/fuzz/cp932_tree.py).\n")


def main(argv):
    if len(argv) == 3 and argv[1] == "--literal":
        print(escapes(argv[2]))
        return
    if len(argv) < 4:
        sys.exit(__doc__)
    sync(argv[1], argv[2], argv[3:])


if __name__ == "__main__":
    main(sys.argv)
