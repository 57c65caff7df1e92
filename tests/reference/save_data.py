#!/usr/bin/env python3
"""Reference writer and reader of the save files: the story's slots
"user_data\\story\\Story01.dat" to "Story99.dat" and the challenge file
"user_data\\challenge\\Challenge.dat", which hold the same record.

Written from the save file's description alone. After the version word:
    the base body: 28 ints at the current version, each a field of its own
    (those of an older version: the ones it declares), then 2 strings
    (the stage's base name, the player name);
    the save time, 16 bytes (eight u16: year, month, day of the week, day,
    hour, minute, second, milliseconds);
    u32 count and each carried character state: a base body of 5 ints (HP,
    SP, remaining time, lives, music) and no string, then a character
    definition's own body (definitions.py);
    u32 count and each stage result: 1 int (the best value), 1 string (name);
    u32 count and each challenge record: 2 ints (cleared, best), no string;
    u32 count and the switches, i32 each;
    u32 count and the common variables, i32 each.

Reading starts from the play data of a new game: every int 0 but one open
stage and slot -1, the player name "aaa", one default character state, 1000
switches with switch 0 on, 256 variables, no results or records. Each record
list is replaced by the count's default elements, each read as far as the
file goes; the two value lists are sized to their count. Then the members an
older version lacks: below 166 the music loop is 1; below 169 the auto-save
switch, below 182 the HP and SP totals, below 190 the give-up flag, below 191
the previous map cell, below 194 the map direction are 0.

The definitions are read against an empty project (no database or palette
entries) with test flows dropped, as a program that has loaded nothing does.

Values (JSON, code page 932) name the ints and strings below; "save_time" is
eight numbers; "chara_states" a list of {"hp", "sp", "time", "lives", "bgm",
"def": definition values}; "stage_results" of {"name", "best"};
"challenge_records" of {"cleared", "best"}; "switches" and "common_vars"
lists of numbers. Missing values are those of a new game. "LIST#count": N
writes N as that list's count word.

Command line (used by the C++ tests):
    save_data.py write VALUES OUT [--version V]   prints the count offsets
    save_data.py read FILE...                     prints each file's reading
    save_data.py selftest
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import definitions  # noqa: E402
from record_model import (DATA_VERSION, Reader, Writer, declared, field, get, load_values, make,  # noqa: E402
                          read_values, schema, text, write_base)

BASE = schema([
    field("chara_stored"), field("map_x"), field("map_y"), field("map_entry"), field("restarts"), field("stage"),
    field("part"), field("start_lives"), field("lives"), field("stage_score"), field("total_score"),
    field("best_sum"), field("time_total"), field("play_time_total"), field("hp_total", 182),
    field("sp_total", 182), field("part_sequence"), field("stage_bgm"), field("stage_bgm_loop", 166),
    field("map_dir", 194), field("gave_up", 190), field("prev_map_x", 191), field("prev_map_y", 191),
    field("open_stages", default=1), field("slot", default=-1), field("auto_save", 169), field("show_ranking"),
    field("rank_table"),
], [text("stage_name"), text("player_name", default="aaa")])

BASE_NAMES = {f["name"] for f in BASE["fields"]} | {s["name"] for s in BASE["strings"]}

CHARA_SAVE = schema([field("hp"), field("sp"), field("time"), field("lives"), field("bgm")], [])
STAGE_RESULT = schema([field("best")], [text("name")])
SAVE_PAIR = schema([field("cleared"), field("best")], [])

SWITCHES = 1000
COMMON_VARS = 256
# What a version lacks, and the value it then takes.
OLDER = [(166, ["stage_bgm_loop"], 1), (169, ["auto_save"], 0), (182, ["hp_total", "sp_total"], 0),
         (190, ["gave_up"], 0), (191, ["prev_map_x", "prev_map_y"], 0), (194, ["map_dir"], 0)]


def empty_project():
    return definitions.Context({"stage": [0, 0, 0]})


def new_game_switches():
    return [1] + [0] * (SWITCHES - 1)


# ---------------------------------------------------------------------------
# Writing


def write_file(values, version=DATA_VERSION):
    w = Writer(version)
    write_body(w, values, version)
    return w


def write_body(w, values, version=DATA_VERSION):
    """The save data's body after a version word (a save file's, or the
    last part of a replay's)."""
    base = make(BASE, **{k: v for k, v in values.items() if k in BASE_NAMES})
    write_base(w, base, version)
    w.raw(struct.pack("<8H", *values.get("save_time", [0] * 8)))

    states = values.get("chara_states", [{}])
    w.count(values.get("chara_states#count", len(states)))
    for state in states:
        write_base(w, make(CHARA_SAVE, **{k: v for k, v in state.items() if k != "def"}), version)
        definitions.write_body(w, "chara", state.get("def", {}), version)
    for name, sch in (("stage_results", STAGE_RESULT), ("challenge_records", SAVE_PAIR)):
        items = values.get(name, [])
        w.count(values.get(name + "#count", len(items)))
        for item in items:
            write_base(w, make(sch, **item), version)
    for name, default in (("switches", new_game_switches()), ("common_vars", [0] * COMMON_VARS)):
        items = values.get(name, default)
        w.count(values.get(name + "#count", len(items)))
        for v in items:
            w.raw(struct.pack("<i", v))


# ---------------------------------------------------------------------------
# Reading


class SaveData:
    def __init__(self):
        self.base = make(BASE)
        self.save_time = bytearray(16)
        self.chara_states = [(make(CHARA_SAVE), definitions.default_definition("chara"))]
        self.stage_results = []
        self.challenge_records = []
        self.switches = new_game_switches()
        self.common_vars = [0] * COMMON_VARS

    def read(self, data):
        return self.read_from(Reader(data))

    def read_from(self, r):
        """The body from a reader that stands after the version word."""
        self.base.read(r)
        r.raw_into(self.save_time)
        ctx = empty_project()
        count = r.count()
        self.chara_states = []
        for _ in range(count):
            ints = make(CHARA_SAVE)
            ints.read(r)
            self.chara_states.append((ints, definitions.read_definition(r, "chara", ctx)))
        for name, sch in (("stage_results", STAGE_RESULT), ("challenge_records", SAVE_PAIR)):
            items = [make(sch) for _ in range(r.count())]
            for item in items:
                item.read(r)
            setattr(self, name, items)
        read_values(r, self.switches, 4)
        read_values(r, self.common_vars, 4)
        for since, names, value in OLDER:
            if r.version < since:
                for name in names:
                    self.base.fields[name] = bytearray(struct.pack("<i", value))
        return r.version

    def dump(self):
        """Lines in a fixed order, the form the C++ tests print; the
        definitions' lines carry ".def." in their names."""
        lines = []
        for f in BASE["fields"]:
            lines.append("%s %d" % (f["name"], get(self.base, f["name"])))
        for s in BASE["strings"]:
            lines.append("%s %s" % (s["name"], self.base.strings[s["name"]].hex()))
        lines.append("save_time %s" % bytes(self.save_time).hex())
        lines.append("chara_states %d" % len(self.chara_states))
        for i, (ints, d) in enumerate(self.chara_states):
            for f in CHARA_SAVE["fields"]:
                lines.append("chara_states[%d].%s %d" % (i, f["name"], get(ints, f["name"])))
            lines.extend(definitions.dump_definition(d, "chara_states[%d].def." % i))
        lines.append("stage_results %d" % len(self.stage_results))
        for i, item in enumerate(self.stage_results):
            lines.append("stage_results[%d].best %d" % (i, get(item, "best")))
            lines.append("stage_results[%d].name %s" % (i, item.strings["name"].hex()))
        lines.append("challenge_records %d" % len(self.challenge_records))
        for i, item in enumerate(self.challenge_records):
            lines.append("challenge_records[%d].cleared %d" % (i, get(item, "cleared")))
            lines.append("challenge_records[%d].best %d" % (i, get(item, "best")))
        for name in ("switches", "common_vars"):
            items = getattr(self, name)
            lines.append("%s %d %s" % (name, len(items), b"".join(struct.pack("<i", v) for v in items).hex()))
        return lines


# ---------------------------------------------------------------------------
# Self-test: the sizes the layout gives


def selftest():
    for version, count in ((165, 20), (166, 21), (168, 21), (169, 22), (181, 22), (182, 24), (189, 24),
                           (190, 25), (191, 27), (193, 27), (194, 28), (217, 28)):
        assert len(declared(BASE["fields"], version)) == count, version
    data = write_file({}).bytes()
    chara = definitions.body_size("chara")
    # version, base body (N, 28 ints, M, the empty stage name, "aaa"), time,
    # the count and one state (N, 5 ints, M, definition), two empty lists, two
    # value lists
    assert len(data) == (4 + (4 + 28 * 4 + 4 + 4 + 8) + 16 + (4 + 28 + chara) + 4 * 2 +
                         4 * (2 + SWITCHES + COMMON_VARS))
    assert data[:12] == bytes.fromhex("d9000000 1c000000 00000000")
    save = SaveData()
    assert save.read(data) == 217
    assert save.dump() == SaveData().dump()
    old = SaveData()
    old.read(write_file({"stage_bgm_loop": 0, "auto_save": 1, "map_dir": 2}, 165).bytes())
    assert get(old.base, "stage_bgm_loop") == 1 and get(old.base, "auto_save") == 0
    print("ok")


def main(argv):
    if len(argv) >= 2 and argv[1] == "selftest":
        selftest()
        return 0
    if len(argv) >= 4 and argv[1] == "write":
        version = DATA_VERSION
        if len(argv) >= 6 and argv[4] == "--version":
            version = int(argv[5])
        w = write_file(load_values(argv[2]), version)
        with open(argv[3], "wb") as f:
            f.write(w.bytes())
        for offset in w.count_offsets:
            print(offset)
        return 0
    if len(argv) >= 3 and argv[1] == "read":
        for path in argv[2:]:
            with open(path, "rb") as f:
                data = f.read()
            save = SaveData()
            version = save.read(data)
            print("== %s" % path)
            print("version %d" % version)
            for line in save.dump():
                print(line)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
