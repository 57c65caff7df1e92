#!/usr/bin/env python3
"""Reference writer and reader of the ten database files in "data\\database\\".

Written from the format's description, not from the game's code. A database
file is a record file whose body is a u32 count and that many record bodies;
a record body is the base body followed by the record's own lists.

Reading follows the game: the list (and every nested list but the frame
lists) keeps the entries it holds and is sized to the count, new entries
being default records; frame lists are emptied first. Older versions are
upgraded as they are read.

Command line (used by the C++ tests; values files are JSON in code page 932):
    database.py write KIND VALUES OUT [--version V]
        VALUES: a list of entries, each a dict of field and string values and
        of nested lists ("frames", "animes"); missing values are defaults.
        Prints the offset of every count and length word, one a line.
    database.py write-all KIND VALUES PREFIX V...
        the same at each version V, into PREFIX + V + ".dat"
    database.py canon KIND IN... [--strip-cr]
        reads each IN into the database's default list of KIND and writes
        the result at version 217 into IN + ".canon"
KIND: anime_set anime bmp_chara_exc sword_type effect chara_effect scr_effect
      picture sound bgm
"""

import sys

from record_model import (DATA_VERSION, Reader, field, get, load_values, make, new_writer, put, read_base,
                          resize, schema, text, versions_option, write_base)

ANIME_FRAME = schema([field("pattern"), field("time"), field("no_interrupt")], [])
ANIME = schema([field("value1", 55, size=2), field("flag", 55, size=1, default=1), field("value2", 55, size=2)],
               [text("name")])
ANIME_SET = schema([field("offset1", default=4), field("offset2", default=8), field("offset3", 119)],
                   [text("name")])
BMP_CHARA_EXC = schema([field("editor_tag", 152), field("custom_cell", 172), field("cell_blocks", 172, default=2)],
                       [text("name"), text("file")])
SWORD_FRAME = schema([field("step_x"), field("step_y"), field("mirror_x", 138), field("mirror_y", 138),
                      field("place"), field("src_x"), field("src_y"), field("width"), field("height"),
                      field("time")], [])
SWORD_TYPE = schema([field("editor_tag", 151)], [text("name"), text("file1"), text("file2")])
EFFECT_FRAME = schema([field("pattern"), field("time")], [])
EFFECT = schema([field("editor_tag", 151), field("width", default=32), field("height", default=32),
                 field("scale_with_target")], [text("name"), text("file")])
EFFECT_KIND = schema([field("type", default=1), field("params", count=5)], [text("name")])
FILE_ENTRY = schema([field("editor_tag", 151)], [text("name"), text("file")])


# ---------------------------------------------------------------------------
# Records and their defaults


def anime_frame(pattern=0, time=0, no_interrupt=0):
    return make(ANIME_FRAME, pattern=pattern, time=time, no_interrupt=no_interrupt)


def anime(name=""):
    record = make(ANIME, name=name)
    record.lists["frames"] = [anime_frame(0, 1, 0)]
    return record


def anime_set():
    record = make(ANIME_SET)
    record.lists["animes"] = [anime(n) for n in ("立ち", "立ち移動", "飛行", "飛行移動")]
    return record


def sword_frame(**values):
    return make(SWORD_FRAME, **values)


def sword_type():
    record = make(SWORD_TYPE)
    record.lists["frames"] = [sword_frame(time=1)]
    return record


def effect():
    record = make(EFFECT)
    record.lists["frames"] = []
    return record


# kind: (schema, new entry, nested lists {name: (element kind, new element for the reader)})
KINDS = {
    "anime_set": (ANIME_SET, anime_set, {"animes": ("anime", anime)}),
    "anime": (ANIME, anime, {"frames": ("anime_frame", lambda: anime_frame(0, 1, 0))}),
    "anime_frame": (ANIME_FRAME, anime_frame, {}),
    "bmp_chara_exc": (BMP_CHARA_EXC, lambda: make(BMP_CHARA_EXC), {}),
    "sword_type": (SWORD_TYPE, sword_type, {"frames": ("sword_frame", lambda: sword_frame(mirror_x=1))}),
    "sword_frame": (SWORD_FRAME, sword_frame, {}),
    "effect": (EFFECT, effect, {"frames": ("effect_frame", lambda: make(EFFECT_FRAME, time=1))}),
    "effect_frame": (EFFECT_FRAME, lambda: make(EFFECT_FRAME), {}),
    "chara_effect": (EFFECT_KIND, lambda: make(EFFECT_KIND), {}),
    "scr_effect": (EFFECT_KIND, lambda: make(EFFECT_KIND), {}),
    "picture": (FILE_ENTRY, lambda: make(FILE_ENTRY), {}),
    "sound": (FILE_ENTRY, lambda: make(FILE_ENTRY), {}),
    "bgm": (FILE_ENTRY, lambda: make(FILE_ENTRY), {}),
}
FRAME_LISTS = {"frames"}
# The records whose editor tag is cleared for files below version 153.
TAG_CLEARED = {"bmp_chara_exc", "sword_type", "effect", "picture", "sound", "bgm"}


def default_list(kind):
    """The content the database's defaults give the list of KIND."""
    new = KINDS[kind][1]
    if kind in ("anime_set", "sword_type"):
        return [new()]
    if kind == "anime":
        return [anime("なし"), anime("アクションA")]
    return [new(), new()]


# ---------------------------------------------------------------------------
# Reading


def read_entry(kind, reader, record, strip_cr):
    read_base(reader, record, strip_cr)
    version = reader.version
    for name, (element_kind, make_new) in KINDS[kind][2].items():
        items = record.lists.setdefault(name, [])
        if name in FRAME_LISTS:
            items.clear()
        read_list(element_kind, reader, items, make_new, strip_cr)
    if kind == "anime_set":
        animes = record.lists["animes"]
        if version < 119:
            resize(animes, 4, anime)
        if version < 128:
            resize(animes, 4, anime)
            put(animes[2], "name", "飛行")
            put(animes[3], "name", "飛行移動")
    if kind in TAG_CLEARED and version < 153:
        put(record, "editor_tag", 0)


def read_list(kind, reader, items, make_new, strip_cr):
    count = reader.count()
    resize(items, count, make_new)
    for record in items:
        read_entry(kind, reader, record, strip_cr)


def read_file(kind, data, items=None, strip_cr=False):
    reader = Reader(data)
    items = default_list(kind) if items is None else items
    read_list(kind, reader, items, KINDS[kind][1], strip_cr)
    return items


# ---------------------------------------------------------------------------
# Writing


def write_entry(kind, writer, record, version):
    write_base(writer, record, version)
    for name, (element_kind, _) in KINDS[kind][2].items():
        items = record.lists.get(name, [])
        writer.count(len(items))
        for element in items:
            write_entry(element_kind, writer, element, version)


def file_writer(kind, items, version=DATA_VERSION):
    writer = new_writer(version)
    writer.count(len(items))
    for record in items:
        write_entry(kind, writer, record, version)
    return writer


def write_file(kind, items, version=DATA_VERSION):
    return file_writer(kind, items, version).bytes()


def build(kind, values):
    """An entry of KIND from its values, nested lists built the same way."""
    record = KINDS[kind][1]()
    for name, value in values.items():
        nested = KINDS[kind][2].get(name)
        if nested:
            record.lists[name] = [build(nested[0], v) for v in value]
        else:
            put(record, name, value)
    return record


# ---------------------------------------------------------------------------


def selftest():
    # An old animation set grows to four animations with the flying names.
    old = [build("anime_set", {"name": "s", "animes": [{"name": "a"}, {"name": "b"}]})]
    items = read_file("anime_set", write_file("anime_set", old, 118))
    names = [get(a, "name") for a in items[0].lists["animes"]]
    assert names == [b"a", b"b", "飛行".encode("cp932"), "飛行移動".encode("cp932")], names
    # Sword frames of version 137 come in with the reader's mirror flag.
    old = [build("sword_type", {"frames": [{"time": 3}, {"time": 4}]})]
    frames = read_file("sword_type", write_file("sword_type", old, 137))[0].lists["frames"]
    assert [(get(f, "mirror_x"), get(f, "mirror_y"), get(f, "time")) for f in frames] == [(1, 0, 3), (1, 0, 4)]
    print("ok")


def main(argv):
    version, argv = versions_option(argv)
    strip_cr = "--strip-cr" in argv
    args = [a for a in argv[1:] if not a.startswith("--")]
    if args and args[0] == "selftest":
        selftest()
        return 0
    if len(args) == 4 and args[0] == "write":
        kind = args[1]
        items = [build(kind, v) for v in load_values(args[2])]
        writer = file_writer(kind, items, DATA_VERSION if version is None else version)
        with open(args[3], "wb") as f:
            f.write(writer.bytes())
        for offset in writer.count_offsets:
            print(offset)
        return 0
    if len(args) >= 4 and args[0] == "write-all":
        kind = args[1]
        items = [build(kind, v) for v in load_values(args[2])]
        for v in args[4:]:
            with open(args[3] + v + ".dat", "wb") as f:
                f.write(write_file(kind, items, int(v)))
        return 0
    if len(args) >= 3 and args[0] == "canon":
        kind = args[1]
        for path in args[2:]:
            with open(path, "rb") as f:
                items = read_file(kind, f.read(), strip_cr=strip_cr)
            with open(path + ".canon", "wb") as f:
                f.write(write_file(kind, items))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
