#!/usr/bin/env python3
"""Reference writer and reader of the replay files
("user_data\\kyl7\\Stage01_00.kyl7_217").

Written from the replay file's description alone, over the stage file's
reference (stage.py) and the save file's (save_data.py). After the version
word:
    the stage record's body, as in a stage file (its end marker included);
    the key log: a base body of 1 int (the seed) and no string; u32 count and
        the 16-bit direction words; u32 count and the 16-bit button words;
        u32 count and the 32-bit direction runs; u32 count and the 32-bit
        button runs;
    from version 173 on, the play data at the stage's start: a save file's
        body.

A reading is played only when the file is whole: no read ran past its end and
no count had to be cut; the stage ends with its marker 123456789 from version
174 on, its map size can be played and it places a hero (a placed character
of kind 0 with an image); each word list has as many runs as words, and
every run is at least 1.

Values (JSON, code page 932): {"stage": stage.py's values, "log": {"seed": S,
"dir_words": [...], "button_words": [...], "dir_runs": [...], "button_runs":
[...]}, "save": save_data.py's values}; "LIST#count": N in "log" writes N as
that list's count word.

Command line (used by the C++ tests):
    replay.py write VALUES OUT [--version V]   prints the count offsets
    replay.py read CONTEXT FILE...             prints each file's reading
        ("played 1" and the log and play data, or "played 0"); CONTEXT is
        stage.py's reading context
    replay.py selftest
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import definitions  # noqa: E402
import save_data  # noqa: E402
import stage  # noqa: E402
from ranking import ShortReader  # noqa: E402
from record_model import DATA_VERSION, command_line, field, get, make, read_values, schema  # noqa: E402
from record_model import write_base, write_values  # noqa: E402

LOG = schema([field("seed")], [])
LISTS = [("dir_words", 2), ("button_words", 2), ("dir_runs", 4), ("button_runs", 4)]
LAST_VERSION_WITHOUT_PLAY_DATA = 172
FIRST_MARKED_VERSION = 174


# ---------------------------------------------------------------------------
# Writing


def write_file(values, version=DATA_VERSION):
    w = stage.write_stage(values.get("stage", {}), version)
    log = values.get("log", {})
    write_base(w, make(LOG, seed=log.get("seed", 0)), version)
    for name, size in LISTS:
        items = log.get(name, [])
        if name + "#count" in log:
            w.count(log[name + "#count"])
            for v in items:
                w.raw((int(v) & ((1 << (8 * size)) - 1)).to_bytes(size, "little"))
        else:
            write_values(w, items, size)
    if version > LAST_VERSION_WITHOUT_PLAY_DATA:
        save_data.write_body(w, values.get("save", {}), version)
    return w


# ---------------------------------------------------------------------------
# Reading


def has_hero(st):
    placed = st.placed[definitions.LIST_OF["chara"]]
    return any(definitions.signed(d["m_nImage"]) != 0 and definitions.signed(d["m_nKind"]) == 0 for d in placed)


def read_file(data, ctx_values):
    """Whether the file is played, and its log and play data."""
    r = ShortReader(data)
    st = stage.Stage()
    st.read_from(r, ctx_values)
    log = make(LOG)
    log.read(r)
    lists = {}
    for name, size in LISTS:
        lists[name] = []
        read_values(r, lists[name], size)
    save = None
    if r.version > LAST_VERSION_WITHOUT_PLAY_DATA:
        save = save_data.SaveData()
        save.read_from(r)

    whole = not r.short and st.usable and has_hero(st)
    if r.version >= FIRST_MARKED_VERSION and st.end_marker != stage.END_MARKER:
        whole = False
    for words, runs in (("dir_words", "dir_runs"), ("button_words", "button_runs")):
        if len(lists[words]) != len(lists[runs]) or any(run < 1 for run in lists[runs]):
            whole = False
    return whole, get(log, "seed"), lists, save


def dump(whole, seed, lists, save):
    if not whole:
        return ["played 0"]
    lines = ["played 1", "seed %d" % seed]
    for name, size in LISTS:
        fmt = "<H" if size == 2 else "<i"
        lines.append("%s %d %s" % (name, len(lists[name]),
                                   b"".join(struct.pack(fmt, v & 0xFFFF if size == 2 else v)
                                            for v in lists[name]).hex()))
    if save is not None:
        lines += [line for line in save.dump() if ".def." not in line]
    return lines


# ---------------------------------------------------------------------------
# Self-test


HERO = {"m_Charas": [{"m_nImage": 1, "m_nKind": 0}]}


def selftest():
    values = {"stage": HERO, "log": {"seed": 77, "dir_words": [2, 0], "button_words": [1],
                                     "dir_runs": [5, 3], "button_runs": [8]}}
    data = write_file(values).bytes()
    whole, seed, lists, save = read_file(data, {})
    assert whole and seed == 77 and lists["dir_runs"] == [5, 3] and save is not None
    # the log follows the stage's end marker
    marker = data.index(bytes.fromhex("15cd5b07"))
    assert data[marker + 4:marker + 16] == bytes.fromhex("01000000 4d000000 00000000")
    old = write_file(values, LAST_VERSION_WITHOUT_PLAY_DATA).bytes()
    whole, _, _, save = read_file(old, {})
    assert whole and save is None
    assert not read_file(data[:-1], {})[0]
    assert not read_file(write_file({"stage": HERO, "log": {"dir_words": [1], "dir_runs": [0]}}).bytes(), {})[0]
    assert not read_file(write_file({"log": {"dir_words": [1], "dir_runs": [1]}}).bytes(), {})[0]
    print("ok")


def reading(data, ctx_values):
    return dump(*read_file(data, ctx_values))


if __name__ == "__main__":
    sys.exit(command_line(sys.argv, __doc__, selftest, write_file, reading, contexts=1))
