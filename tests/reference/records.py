#!/usr/bin/env python3
"""Reference writer and reader of the record file container.

Written from the format's description alone, to check the game's own reader
and writer against something that shares none of its code.

A record file is a u32 version word followed by one record body. A base body
is u32 N, the N raw fields (count x element size bytes each, little-endian),
u32 M and the M strings (u32 L = length + 1, then L bytes ending in NUL unless
L is 1). A record's own content (lists) follows its base body; a list is a u32
count and that many element bodies, with no version word of their own.

A record's layout is a schema (a dict, or JSON):
    {"fields":  [{"name": "speed", "size": 8, "count": 1, "from": 0, "default": [1.5]}, ...],
     "strings": [{"name": "title", "from": 0, "default": "..."}, ...],
     "lists":   [{"name": "items", "element": {schema}}, ...]}
A field or string is declared when the version is at least its "from".
Values are numbers per element (size 8: double, 4: int32, 2: int16, 1: uint8;
unsigned values of the same width are taken too) and strings (str, encoded as
cp932, or bytes).

Reading follows the short-file rules of the format: a word that cannot be
read (fewer than 4 bytes left) is 0, and a file too short for its version word
is of version 0; a field whose bytes run past the end keeps the bytes that
were not read; N and M are compared as signed values with the declared
counts; fields beyond the declared ones are read into the first field, strings
beyond the declared ones into the first string (dropped when there is none).
Two bounds keep damaged files harmless: a string length is cut to the bytes
left, and a list count to the bytes left divided by 8 (the smallest body).

Command line (used by the C++ tests):
    records.py write SCHEMA VALUES OUT [--version V]
        writes the record file and prints the offset of every count and
        length word, one per line
    records.py read SCHEMA FILE... [--strip-cr]
        prints each file's values, after a line "== FILE"
    records.py selftest
"""

import json
import struct
import sys

DATA_VERSION = 217
MIN_RECORD_BYTES = 8

_FORMATS = {8: "<d", 4: "<i", 2: "<h", 1: "<B"}
_UNSIGNED = {4: "<I", 2: "<H", 1: "<B"}


def encode_text(text):
    if isinstance(text, (bytes, bytearray)):
        return bytes(text)
    return text.encode("cp932")


def pack_element(size, value):
    if size == 8:
        return struct.pack("<d", float(value))
    value = int(value)
    if value < 0:
        return struct.pack(_FORMATS[size], value)
    return struct.pack(_UNSIGNED[size], value)


def pack_field(field, values):
    values = list(values)
    if len(values) != field["count"]:
        raise ValueError("field %s wants %d values" % (field["name"], field["count"]))
    return b"".join(pack_element(field["size"], v) for v in values)


def declared(items, version):
    return [item for item in items if version >= item.get("from", 0)]


# ---------------------------------------------------------------------------
# Writing


class Writer:
    def __init__(self, version=DATA_VERSION):
        self.data = bytearray()
        self.count_offsets = []  # offsets of every count and length word
        self.u32(version)

    def u32(self, value):
        self.data += struct.pack("<I", value & 0xFFFFFFFF)

    def count(self, value):
        self.count_offsets.append(len(self.data))
        self.u32(value)

    def raw(self, data):
        self.data += data

    def string(self, text):
        data = encode_text(text).split(b"\0", 1)[0]
        self.count(len(data) + 1)
        if data:
            self.raw(data + b"\0")

    def record(self, schema, values, version):
        """One body: base body, then the record's lists."""
        values = values or {}
        fields = declared(schema.get("fields", []), version)
        strings = declared(schema.get("strings", []), version)
        self.count(len(fields))
        for field in fields:
            self.raw(pack_field(field, values.get(field["name"], field["default"])))
        self.count(len(strings))
        for string in strings:
            self.string(values.get(string["name"], string.get("default", "")))
        for lst in schema.get("lists", []):
            elements = values.get(lst["name"], [])
            self.count(len(elements))
            for element in elements:
                self.record(lst["element"], element, version)

    def bytes(self):
        return bytes(self.data)


def write_record(schema, values, version=DATA_VERSION):
    writer = Writer(version)
    writer.record(schema, values, version)
    return writer


# ---------------------------------------------------------------------------
# Reading


class Reader:
    def __init__(self, data, name="-"):
        self.data = bytes(data)
        self.pos = 0
        self.name = name
        self.cuts = []  # (what, offset, stored, kept) of every bound applied
        self.version = self.s32()

    def left(self):
        return len(self.data) - self.pos

    def word(self):
        if self.left() < 4:
            self.pos = len(self.data)
            return 0
        value = struct.unpack_from("<I", self.data, self.pos)[0]
        self.pos += 4
        return value

    def s32(self):
        value = self.word()
        return value - (1 << 32) if value & 0x80000000 else value

    def raw_into(self, member):
        n = min(len(member), self.left())
        member[:n] = self.data[self.pos:self.pos + n]
        self.pos += n

    def count(self, min_bytes=MIN_RECORD_BYTES):
        offset = self.pos
        stored = self.word()
        room = self.left() // min_bytes
        if stored > room:
            self.cuts.append(("list count", offset, stored, room))
            return room
        return stored

    def string(self):
        offset = self.pos
        length = self.word()
        if length <= 1:
            return b""
        if length > self.left():
            self.cuts.append(("string length", offset, length, self.left()))
            length = self.left()
        chunk = self.data[self.pos:self.pos + length]
        self.pos += length
        return chunk.split(b"\0", 1)[0]


class Record:
    """A record's values: raw members as bytes, strings as cp932 bytes."""

    def __init__(self, schema, values=None):
        values = values or {}
        self.schema = schema
        self.fields = {}
        self.strings = {}
        self.lists = {}
        for field in schema.get("fields", []):
            self.fields[field["name"]] = bytearray(
                pack_field(field, values.get(field["name"], field["default"])))
        for string in schema.get("strings", []):
            self.strings[string["name"]] = encode_text(
                values.get(string["name"], string.get("default", "")))
        for lst in schema.get("lists", []):
            self.lists[lst["name"]] = [Record(lst["element"], v) for v in values.get(lst["name"], [])]

    def copy(self):
        other = Record.__new__(Record)
        other.schema = self.schema
        other.fields = {k: bytearray(v) for k, v in self.fields.items()}
        other.strings = dict(self.strings)
        other.lists = {k: [e.copy() for e in v] for k, v in self.lists.items()}
        return other

    def read(self, reader, strip_cr=False):
        version = reader.version
        fields = [f["name"] for f in declared(self.schema.get("fields", []), version)]
        strings = [s["name"] for s in declared(self.schema.get("strings", []), version)]

        n = reader.s32()
        i = 0
        while i < n:
            if reader.left() == 0:
                break  # nothing more can change
            if i < len(fields):
                reader.raw_into(self.fields[fields[i]])
            elif fields:
                reader.raw_into(self.fields[fields[0]])
                if len(self.fields[fields[0]]) == 0:
                    break
            else:
                break
            i += 1

        m = reader.s32()
        i = 0
        while i < m:
            ended = reader.left() == 0
            text = reader.string()
            if i < len(strings):
                self.strings[strings[i]] = text
            elif strings:
                self.strings[strings[0]] = text
            if ended and i >= len(strings):
                break  # every further string is empty too
            if ended and i < len(strings):
                # the declared strings still to come read as empty, and so
                # does the first one when more strings than declared follow
                for name in strings[i + 1:min(m, len(strings))]:
                    self.strings[name] = b""
                if m > len(strings) and strings:
                    self.strings[strings[0]] = b""
                break
            i += 1

        if strip_cr:
            for name in strings:
                self.strings[name] = self.strings[name].replace(b"\r", b"")

        for lst in self.schema.get("lists", []):
            count = reader.count(MIN_RECORD_BYTES)
            prototype = Record(lst["element"])
            elements = []
            for _ in range(count):
                element = prototype.copy()
                element.read(reader, strip_cr)
                elements.append(element)
            self.lists[lst["name"]] = elements

    def dump(self, prefix=""):
        """Lines "name hex" in schema order, the form the C++ tests print."""
        lines = []
        for field in self.schema.get("fields", []):
            lines.append("%s%s %s" % (prefix, field["name"], self.fields[field["name"]].hex()))
        for string in self.schema.get("strings", []):
            lines.append("%s%s %s" % (prefix, string["name"], self.strings[string["name"]].hex()))
        for lst in self.schema.get("lists", []):
            elements = self.lists[lst["name"]]
            lines.append("%s%s %d" % (prefix, lst["name"], len(elements)))
            for index, element in enumerate(elements):
                lines.extend(element.dump("%s%s[%d]." % (prefix, lst["name"], index)))
        return lines


def read_record(schema, data, strip_cr=False, name="-"):
    """(version, Record, reader) of a record file's bytes, defaults first."""
    reader = Reader(data, name)
    record = Record(schema)
    record.read(reader, strip_cr)
    return reader.version, record, reader


# ---------------------------------------------------------------------------
# Self-test: the format's own example


def selftest():
    schema = {
        "fields": [{"name": "a", "size": 4, "count": 1, "default": [5]},
                   {"name": "b", "size": 2, "count": 2, "default": [1, 2]}],
        "strings": [{"name": "s", "default": "ab"}, {"name": "t", "default": ""}],
    }
    data = write_record(schema, {}).bytes()
    expected = bytes.fromhex("d9000000 02000000 05000000 01000200 02000000 03000000616200 01000000")
    assert data == expected, data.hex()
    version, record, _ = read_record(schema, data)
    assert version == 217
    assert record.strings["s"] == b"ab" and record.strings["t"] == b""
    assert write_record({"strings": [{"name": "k", "default": "あ"}]}, {}).bytes()[-7:] == \
        bytes.fromhex("0300000082a000")
    assert struct.pack("<d", 1.5) == bytes.fromhex("000000000000f83f")
    print("ok")


def main(argv):
    if len(argv) >= 2 and argv[1] == "selftest":
        selftest()
        return 0
    if len(argv) >= 5 and argv[1] == "write":
        with open(argv[2], encoding="utf-8") as f:
            schema = json.load(f)
        with open(argv[3], encoding="utf-8") as f:
            values = json.load(f)
        version = DATA_VERSION
        if len(argv) >= 7 and argv[5] == "--version":
            version = int(argv[6])
        writer = write_record(schema, values, version)
        with open(argv[4], "wb") as f:
            f.write(writer.bytes())
        for offset in writer.count_offsets:
            print(offset)
        return 0
    if len(argv) >= 4 and argv[1] == "read":
        strip_cr = "--strip-cr" in argv[3:]
        with open(argv[2], encoding="utf-8") as f:
            schema = json.load(f)
        for path in argv[3:]:
            if path == "--strip-cr":
                continue
            with open(path, "rb") as f:
                data = f.read()
            version, record, _ = read_record(schema, data, strip_cr, path)
            print("== %s" % path)
            print("version %d" % version)
            for line in record.dump():
                print(line)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
