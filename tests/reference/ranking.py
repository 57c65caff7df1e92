#!/usr/bin/env python3
"""Reference writer and reader of the ranking files
("user_data\\story\\Stage03.rkg" and the like).

Written from the ranking file's description alone. After the version word:
    the rankings' base body: no field, no string (u32 0, u32 0);
    u32 table count, then each table:
        its base body: 1 int (the order flag: 1 higher is better, 0 lower),
        no string;
        u32 entry count, then each entry: a base body of 2 ints (used, value)
        and 1 string (the name).

A new ranking is five tables of 20 empty entries with the order flags 1, 1,
0, 1, 1. Reading starts from one: the table list is sized to the count
(tables kept in their places, new ones of order 1 and 20 empty entries), each
table read; a table's entry list is sized to its count the same way (new
entries empty) and each entry read. Then every reading ends with five tables
of 20 entries: extra tables and entries are dropped, missing ones are new
(tables in their place's order); files of version 180 or older get order 1 on
tables 3 and 4; an order flag other than 0 or 1 becomes its place's. The file
is damaged when any read ran past its end (or a count was cut to what the
file holds), when a file newer than 180 has other than five tables, when a
table has other than 20 entries, or when an order flag had to be reset.

Values (JSON, code page 932): {"tables": [{"order": N, "entries": [{"used":
U, "value": V, "name": T}, ...]}, ...]}; a missing list is a new ranking's.
"tables#count" or a table's "entries#count": N writes N as that count word.

Command line (used by the C++ tests):
    ranking.py write VALUES OUT [--version V]   prints the count offsets
    ranking.py read FILE...                     prints each file's reading
    ranking.py selftest
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from record_model import DATA_VERSION, Reader, Writer, command_line, field, get, make, schema, text  # noqa: E402
from record_model import write_base  # noqa: E402

NOTHING = schema([], [])
TABLE = schema([field("order", default=1)], [])
ENTRY = schema([field("used"), field("value")], [text("name")])

TABLES = 5
ENTRIES = 20
ORDERS = [1, 1, 0, 1, 1]
THREE_TABLE_VERSION = 180


class ShortReader(Reader):
    """The container's reader, noting whether any read ran past the end."""

    def __init__(self, data):
        self.short = False
        super().__init__(data)

    def word(self):
        if self.left() < 4:
            self.short = True
        return super().word()

    def raw_into(self, member):
        if len(member) > self.left():
            self.short = True
        super().raw_into(member)

    def count(self, min_bytes=8):
        cuts = len(self.cuts)
        value = super().count(min_bytes)
        self.short |= len(self.cuts) != cuts
        return value

    def string(self):
        cuts = len(self.cuts)
        value = super().string()
        self.short |= len(self.cuts) != cuts
        return value


# ---------------------------------------------------------------------------
# Writing


def new_table(order):
    return {"order": order, "entries": [{}] * ENTRIES}


def write_file(values, version=DATA_VERSION):
    w = Writer(version)
    write_base(w, make(NOTHING), version)
    tables = values.get("tables", [new_table(o) for o in ORDERS])
    w.count(values.get("tables#count", len(tables)))
    for table in tables:
        write_base(w, make(TABLE, order=table.get("order", 1)), version)
        entries = table.get("entries", [{}] * ENTRIES)
        w.count(table.get("entries#count", len(entries)))
        for entry in entries:
            write_base(w, make(ENTRY, **entry), version)
    return w


# ---------------------------------------------------------------------------
# Reading


class Table:
    def __init__(self, order=1):
        self.order = make(TABLE, order=order)
        self.entries = [make(ENTRY) for _ in range(ENTRIES)]


def sized(items, count, new):
    return items[:count] + [new() for _ in range(count - len(items))]


def read_file(data):
    """The tables and whether the file was damaged."""
    r = ShortReader(data)
    make(NOTHING).read(r)
    tables = sized([Table(o) for o in ORDERS], r.count(), Table)
    for table in tables:
        table.order.read(r)
        table.entries = sized(table.entries, r.count(), lambda: make(ENTRY))
        for entry in table.entries:
            entry.read(r)

    damaged = r.short
    three = r.version <= THREE_TABLE_VERSION
    if not three and len(tables) != TABLES:
        damaged = True
    tables = tables[:TABLES]
    while len(tables) < TABLES:
        tables.append(Table(ORDERS[len(tables)]))
    if three:
        for i in (3, 4):
            tables[i].order = make(TABLE, order=1)
    for i, table in enumerate(tables):
        if len(table.entries) != ENTRIES:
            damaged = True
            table.entries = sized(table.entries, ENTRIES, lambda: make(ENTRY))
        if get(table.order, "order") not in (0, 1):
            damaged = True
            table.order = make(TABLE, order=ORDERS[i])
    return r.version, tables, damaged


def dump(tables, damaged):
    lines = ["damaged %d" % (1 if damaged else 0)]
    for i, table in enumerate(tables):
        lines.append("table[%d].order %d" % (i, get(table.order, "order")))
        for j, entry in enumerate(table.entries):
            lines.append("table[%d][%d] %d %d %s" % (i, j, get(entry, "used"), get(entry, "value"),
                                                      entry.strings["name"].hex()))
    return lines


# ---------------------------------------------------------------------------
# Self-test


def selftest():
    data = write_file({}).bytes()
    assert len(data) == 2096, len(data)
    assert data[:16] == bytes.fromhex("d9000000 00000000 00000000 05000000")
    version, tables, damaged = read_file(data)
    assert version == 217 and not damaged
    assert [get(t.order, "order") for t in tables] == ORDERS
    old = write_file({"tables": [new_table(1), new_table(1), new_table(0)]}, THREE_TABLE_VERSION).bytes()
    _, tables, damaged = read_file(old)
    assert not damaged and [get(t.order, "order") for t in tables] == [1, 1, 0, 1, 1]
    _, tables, damaged = read_file(write_file({"tables": [new_table(0)] * 7}).bytes())
    assert damaged and [get(t.order, "order") for t in tables] == [0, 0, 0, 0, 0]
    _, tables, damaged = read_file(write_file({"tables": [new_table(0), new_table(1)]}).bytes())
    assert damaged and [get(t.order, "order") for t in tables] == [0, 1, 0, 1, 1]
    _, tables, damaged = read_file(data[:-1])
    assert damaged
    print("ok")


def reading(data):
    version, tables, damaged = read_file(data)
    return ["version %d" % version] + dump(tables, damaged)


if __name__ == "__main__":
    sys.exit(command_line(sys.argv, __doc__, selftest, write_file, reading))
