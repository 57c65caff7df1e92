#!/usr/bin/env python3
"""Reference of the variable expansion of message texts.

Written from the text's description alone. Texts are code page 932 bytes,
scanned byte by byte; a double-byte character (a lead byte 0x81-0x9F or
0xE0-0xFC followed by a trail byte 0x40-0x7E or 0x80-0xFC) is passed whole.
At "#" a reference begins: digits make the variable index; "C"/"c" chooses a
common variable, "S"/"s" a stage variable; "_" starts the options, after
which a digit sets the width (a later digit replaces it), "P"/"p" asks for a
plus sign and "Z"/"z" keeps leading zeros. Any other byte ends the
reference; a "." that ends it belongs to it. With a scope and an index of 1
to 255 the reference becomes the value: its decimal digits, at least the
width of them, leading zeros shown as blanks unless "Z" (the last digit
always stays), with "-" in front of a negative value or, with "P", "+" in
front of any other. Any other reference stays as written.

Command line (used by the C++ tests):
    expand_variables.py CASES [C3=42 S255=7 ...]
        CASES: a file of texts in hex, one a line. Prints each expanded text
        in hex, one a line. Variables not given are 0.
"""

import sys


def is_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def is_trail(b):
    return 0x40 <= b <= 0x7E or 0x80 <= b <= 0xFC


def number(value, width, zeros, plus):
    digits = str(abs(value)).rjust(width, "0")
    if not zeros:
        kept = digits.lstrip("0") or "0"
        digits = " " * (len(digits) - len(kept)) + kept
    if value < 0:
        return "-" + digits
    return ("+" if plus else "") + digits


def expand(text, variables):
    out = bytearray()
    i = 0
    while i < len(text):
        b = text[i]
        if is_lead(b) and i + 1 < len(text) and is_trail(text[i + 1]):
            out += text[i:i + 2]
            i += 2
            continue
        if b != ord("#"):
            out.append(b)
            i += 1
            continue
        j = i + 1
        index, scope, width, plus, zeros, options = 0, None, 0, False, False, False
        while j < len(text):
            c = chr(text[j])
            if not options and c.isdigit() and text[j] < 0x80:
                index = index * 10 + int(c)
            elif not options and c in "Cc":
                scope = "C"
            elif not options and c in "Ss":
                scope = "S"
            elif not options and c == "_":
                options = True
            elif options and c.isdigit() and text[j] < 0x80:
                width = int(c)
            elif options and c in "Pp":
                plus = True
            elif options and c in "Zz":
                zeros = True
            else:
                break
            j += 1
        if j < len(text) and text[j] == ord("."):
            j += 1
        if scope and 1 <= index <= 255:
            out += number(variables.get(scope + str(index), 0), width, zeros, plus).encode("ascii")
        else:
            out += text[i:j]
        i = j
    return bytes(out)


def main(argv):
    variables = {}
    for assignment in argv[2:]:
        name, value = assignment.split("=")
        variables[name.upper()] = int(value)
    with open(argv[1]) as cases:
        for line in cases:
            print(expand(bytes.fromhex(line.strip()), variables).hex())


if __name__ == "__main__":
    main(sys.argv)
