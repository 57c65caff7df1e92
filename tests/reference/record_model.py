#!/usr/bin/env python3
"""Small helpers over records.py for the project files' references.

A record is a records.Record (raw fields as bytes, strings as cp932 bytes)
whose own lists live in record.lists under names of the module's choosing;
Record.copy() copies them deeply. Reading a base body is records.Record.read,
so the container's short-file and damaged-count rules are the ones records.py
already checks against the format.
"""

import json
import struct
import sys

from records import DATA_VERSION, MIN_RECORD_BYTES, Reader, Record, Writer, declared, encode_text

__all__ = ["DATA_VERSION", "MIN_RECORD_BYTES", "Reader", "Record", "Writer", "field", "text", "schema", "make",
           "get", "put", "write_base", "read_base", "read_values", "write_values", "read_texts", "write_texts",
           "resize", "load_values", "new_writer", "zeroed", "declared", "command_line"]

_SIGNED = {4: "<i", 2: "<h", 1: "<B", 8: "<d"}


def field(name, since=0, size=4, count=1, default=0):
    values = list(default) if isinstance(default, (list, tuple)) else [default] * count
    return {"name": name, "size": size, "count": count, "from": since, "default": values}


def text(name, since=0, default=""):
    return {"name": name, "from": since, "default": default}


def schema(fields, strings):
    return {"fields": fields, "strings": strings}


def make(sch, **values):
    """A record of the schema's defaults, with the given values over them."""
    record = Record(sch)
    for name, value in values.items():
        put(record, name, value)
    return record


def zeroed(sch):
    """Every number 0 and every string empty: what a cleared record holds."""
    record = Record(sch)
    for name in record.fields:
        record.fields[name] = bytearray(len(record.fields[name]))
    for name in record.strings:
        record.strings[name] = b""
    return record


def _field_of(record, name):
    for f in record.schema["fields"]:
        if f["name"] == name:
            return f
    raise KeyError(name)


def get(record, name):
    if name in record.strings:
        return record.strings[name]
    f = _field_of(record, name)
    data = record.fields[name]
    values = [struct.unpack_from(_SIGNED[f["size"]], data, i * f["size"])[0] for i in range(f["count"])]
    return values if f["count"] > 1 else values[0]


def put(record, name, value):
    if name in record.strings:
        record.strings[name] = encode_text(value)
        return
    f = _field_of(record, name)
    values = list(value) if isinstance(value, (list, tuple)) else [value]
    if len(values) != f["count"]:
        raise ValueError("field %s wants %d values" % (name, f["count"]))
    data = bytearray()
    for v in values:
        if f["size"] == 8:
            data += struct.pack("<d", float(v))
        else:
            mask = (1 << (8 * f["size"])) - 1
            data += (int(v) & mask).to_bytes(f["size"], "little")
    record.fields[name] = data


def write_base(writer, record, version=DATA_VERSION):
    fields = declared(record.schema["fields"], version)
    writer.count(len(fields))
    for f in fields:
        writer.raw(bytes(record.fields[f["name"]]))
    strings = declared(record.schema["strings"], version)
    writer.count(len(strings))
    for s in strings:
        writer.string(record.strings[s["name"]])


def read_base(reader, record, strip_cr):
    record.read(reader, strip_cr)


def read_values(reader, values, size):
    """A value list: sized to the count (new entries 0), then read one by one."""
    count = reader.count(size)
    del values[count:]
    values.extend([0] * (count - len(values)))
    fmt = {4: "<i", 2: "<h", 1: "<B"}[size]
    for i in range(count):
        chunk = bytearray(struct.pack(fmt, values[i]))
        reader.raw_into(chunk)
        values[i] = struct.unpack(fmt, bytes(chunk))[0]


def write_values(writer, values, size):
    writer.count(len(values))
    for v in values:
        writer.raw((int(v) & ((1 << (8 * size)) - 1)).to_bytes(size, "little"))


def read_texts(reader):
    count = reader.count(4)
    return [reader.string() for _ in range(count)]


def write_texts(writer, texts):
    writer.count(len(texts))
    for t in texts:
        writer.string(t)


def resize(items, count, make_new):
    del items[count:]
    while len(items) < count:
        items.append(make_new())


def new_writer(version=DATA_VERSION):
    return Writer(version)


def load_values(path):
    """The tests write their values in the program's own code page."""
    with open(path, encoding="cp932") as f:
        return json.load(f)


def versions_option(argv, key="--version"):
    """The value after KEY and the arguments without both; None when absent."""
    args = list(argv)
    if key not in args:
        return None, args
    index = args.index(key)
    value = int(args[index + 1])
    del args[index:index + 2]
    return value, args


def command_line(argv, doc, selftest, write, read, contexts=0):
    """The command line of a file's reference:
        selftest
        write VALUES OUT [--version V]   write(values, version) gives the
                                         Writer; its count offsets are printed
        read [CONTEXT...] FILE...        read(data, *contexts) gives the lines
                                         printed after "== FILE"
    with contexts values files before the files read."""
    version, args = versions_option(argv[1:])
    if args[:1] == ["selftest"]:
        selftest()
        return 0
    if len(args) == 3 and args[0] == "write":
        w = write(load_values(args[1]), DATA_VERSION if version is None else version)
        with open(args[2], "wb") as f:
            f.write(w.bytes())
        for offset in w.count_offsets:
            print(offset)
        return 0
    if len(args) >= 2 + contexts and args[0] == "read":
        given = [load_values(a) for a in args[1:1 + contexts]]
        for path in args[1 + contexts:]:
            with open(path, "rb") as f:
                lines = read(f.read(), *given)
            print("== %s" % path)
            for line in lines:
                print(line)
        return 0
    sys.stderr.write(doc)
    return 2
