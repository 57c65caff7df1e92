#!/usr/bin/env python3
"""Reference writer and reader of the block, item and character definitions
and of the common palette "data\\CommonPalette.ghue7".

Written from the records' stored layouts and reading rules alone, over the
container of records.py and the flow bodies of flows.py, which give the
conditions, commands and flows inside a definition as stored (flows.py knows
no upgrades, so fixtures hold commands that need none).

Bodies (after the base body: the raw fields, then the string m_strName):
    block   i16 m_nCol, i16 m_nRow; u32 n, n inherit bytes; conditions
    item    the same; then the commands
    chara   i16 m_nCol, i16 m_nRow, i32 m_nHeldItem; u32 n, n inherit bytes;
            conditions; flows
    palette u32 0, u32 0 (no fields, no strings); the blocks, the characters
            and the items, each a u32 count and that many bodies

Reading a definition, as the game does:
    - the body, over the defaults of the class (a field that the file's
      version lacks keeps its default);
    - characters: test flows dropped unless kept; files older than 217
      converted (members added at 168, 196, 201 and 210; the box kind
      inserted at 2 below 206; a set inherit flag inserted for each added
      member at 27, 24 and 21, the list first made 37 long);
    - the template (only inside a palette, where the common palette's list
      offers the entries read before the current one, and the stage palette
      of the context holds default entries alone);
    - validation: template references, sizes, the image-0 rule of blocks,
      the take sound, the animation set (1, or 0 when the database has fewer
      than 2 entries), the character effects, flows with nothing in them.
Reading the palette: the three lists, entry 0 of each made the default
definition, every inherit flag cleared, each list filled up to 2 entries,
every definition validated again, and the blocks' item references checked
against the complete item lists. The commands' own repairs are not modelled.

A context (JSON) gives the database counts and the palettes' counts outside
the palette being read: {"db": {"AnimeSet": 3, ...}, "common": [b, c, i],
"stage": [b, c, i], "keep_test_flows": false}; missing counts are 0, the
stage palette defaults to one entry per list.

Values are JSON objects in code page 932, named by the members; lists are
JSON lists ("m_CondList", "m_CommandList", "m_FlowList", "m_Inherit"; the
palette's "m_Blocks", "m_Charas", "m_Items"). "LIST#count": N writes N as
that list's count word.

Command line (used by the C++ tests):
    definitions.py write KIND VALUES OUT [--version V]   prints count offsets
    definitions.py batch LIST    LIST: [{"kind", "values", "out", "version"}...]
    definitions.py read KIND CONTEXT FILE...             prints each file's
                                                         reading, "name hex"
    definitions.py selftest
"""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flows  # noqa: E402
import records  # noqa: E402
from flows import f  # noqa: E402

DATA_VERSION = 217

BLOCK = [
    f("m_nTplSrc", 1), f("m_nTplIndex", 2), f("m_nCondMode", 1), f("m_bCondLatch", 1), f("m_nImage", 2),
    f("m_nImageSrc", 1), f("m_nImageSub", 2), f("m_nLayer", 1), f("m_bHidden", 1), f("m_nMarkOn", 1),
    f("m_nMark", 2), f("m_nSolid", 1, default=1), f("m_nPassLayer", 1, default=255), f("m_nSpecial", 1),
    f("m_nSpecialParam", 4), f("m_nItemSrc", 1), f("m_nItemIndex", 2), f("m_bFixed", 1),
]

ITEM = [
    f("m_nTplSrc", 1), f("m_nTplIndex", 2), f("m_nCondMode", 1), f("m_bCondLatch", 1), f("m_nPlaceOffX", 2),
    f("m_nPlaceOffY", 2), f("m_nImage", 2), f("m_nImageSrc", 1, default=2), f("m_nImageSub", 2),
    f("m_nLayer", 1, default=6), f("m_bHidden", 1), f("m_nMarkOn", 1), f("m_nMark", 2),
    f("m_bTakePicture", 1, default=1), f("m_nTakeKind", 1), f("m_nSize", 1, default=1), f("m_nTakeSound", 2),
]

CHARA = [
    f("m_nTplSrc", 1), f("m_nTplIndex", 2), f("m_nCondMode", 1), f("m_bCondLatch", 1), f("m_nFacing", 1),
    f("m_nCopies", 1), f("m_nCopyOffX", 2), f("m_nCopyOffXStep", 2), f("m_nCopyOffY", 2),
    f("m_nCopyOffYStep", 2), f("m_bCopyMirrorX", 1), f("m_bCopyMirrorY", 1), f("m_nImage", 2),
    f("m_nImageSrc", 1, default=1), f("m_nImageSub", 2), f("m_nAnimeSet", 2), f("m_nZ", 1, default=3),
    f("m_bHidden", 1), f("m_nAppearEffect", 2), f("m_nAppearMode", 1, since=196),
    f("m_bAppearLoop", 1, default=1), f("m_nDeathEffect", 2), f("m_nDeathMode", 1, since=196),
    f("m_nMarkOn", 1), f("m_nMark", 2), f("m_nKind", 1, default=1), f("m_nInput", 1),
    f("m_nLayer", 1, default=1), f("m_nCharaId", 1), f("m_nMove", 1), f("m_bFacingFixed", 1, default=1),
    f("m_nInvincible", 1), f("m_bBlockChara", 1), f("m_nSize", 1, default=1),
    f("m_bScrollSync", 1, since=210), f("m_nLight", 1), f("m_nSight", 1), f("m_nMaxHP", 4, default=10),
    f("m_nMaxSP", 4), f("m_nStop", 2, default=10), f("m_nBoxKind", 1, since=201), f("m_nPower", 4),
    f("m_nImpact", 1), f("m_nHitEffect", 2), f("m_nDefence", 4, since=168), f("m_nImpactResist", 1),
    f("m_nScore", 4), f("m_nCharaExtra2", 1, default=1), f("m_bGroupOn", 1), f("m_nGroup", 2),
    f("m_nActRange", 1), f("m_nActOption", 1),
]

FIELDS = {"block": BLOCK, "item": ITEM, "chara": CHARA}
GROUP_COUNT = {"block": 11, "item": 13, "chara": 37}
CELL = {"block": [("m_nCol", 2), ("m_nRow", 2)], "item": [("m_nCol", 2), ("m_nRow", 2)],
        "chara": [("m_nCol", 2), ("m_nRow", 2), ("m_nHeldItem", 4)]}
LISTS = {"block": [("m_CondList", "condition")],
         "item": [("m_CondList", "condition"), ("m_CommandList", "command")],
         "chara": [("m_CondList", "condition"), ("m_FlowList", "flow")]}
PALETTE = [("m_Blocks", "block"), ("m_Charas", "chara"), ("m_Items", "item")]

# The template groups: the members each inherit flag takes from the template.
GROUPS = {
    "block": [["m_strName"], ["m_CondList", "m_nCondMode", "m_bCondLatch"],
              ["m_nImage", "m_nImageSrc", "m_nImageSub"], ["m_nLayer"], ["m_bHidden"], ["m_nMarkOn", "m_nMark"],
              ["m_nSolid"], ["m_nPassLayer"], ["m_nSpecial", "m_nSpecialParam"], ["m_nItemSrc", "m_nItemIndex"],
              ["m_bFixed"]],
    "item": [["m_strName"], ["m_CondList", "m_nCondMode", "m_bCondLatch"], ["m_nPlaceOffX"], ["m_nPlaceOffY"],
             ["m_nImage", "m_nImageSrc", "m_nImageSub"], ["m_nLayer"], ["m_bHidden"], ["m_nMarkOn", "m_nMark"],
             ["m_nSize"], ["m_nTakeKind"], ["m_bTakePicture"], ["m_nTakeSound"], ["m_CommandList"]],
    "chara": [["m_strName"], ["m_nKind", "m_nInput"], ["m_nLayer"], ["m_nCharaId"],
              ["m_CondList", "m_nCondMode", "m_bCondLatch"], ["m_nFacing"], ["m_nCopies"],
              ["m_nCopyOffX", "m_nCopyOffXStep", "m_bCopyMirrorX"],
              ["m_nCopyOffY", "m_nCopyOffYStep", "m_bCopyMirrorY"], ["m_nImage", "m_nImageSrc", "m_nImageSub"],
              ["m_nAnimeSet"], ["m_nZ"], ["m_bHidden"], ["m_nAppearEffect", "m_nAppearMode", "m_bAppearLoop"],
              ["m_nDeathEffect", "m_nDeathMode"], ["m_nMarkOn", "m_nMark"], ["m_bFacingFixed"], ["m_nMove"],
              ["m_nInvincible"], ["m_bBlockChara"], ["m_nSize"], ["m_bScrollSync"], ["m_nLight", "m_nSight"],
              ["m_nMaxHP"], ["m_nMaxSP"], ["m_nBoxKind"], ["m_nPower"], ["m_nImpact"], ["m_nHitEffect"],
              ["m_nDefence"], ["m_nImpactResist"], ["m_nStop"], ["m_nActRange", "m_nActOption"],
              ["m_bGroupOn", "m_nGroup"], ["m_nScore"], ["m_nCharaExtra2"], ["m_FlowList"]],
}
LIST_OF = {"block": 0, "chara": 1, "item": 2}


def signed(data):
    return int.from_bytes(data, "little", signed=True)


def unsigned(data):
    return int.from_bytes(data, "little", signed=False)


def put(members, name, value):
    members[name] = bytearray(value.to_bytes(len(members[name]), "little", signed=value < 0))


# ---------------------------------------------------------------------------
# Writing


def write_body(w, kind, values, version):
    values = values or {}
    fields = flows.declared(FIELDS[kind], version)
    w.count(len(fields))
    for field in fields:
        value = values.get(field["name"], field["default"])
        w.raw(flows.pack_field(field, value if isinstance(value, list) else [value]))
    w.count(1)
    w.string(values.get("m_strName", ""))
    for name, size in CELL[kind]:
        w.raw(flows.pack_field(f(name, size), [values.get(name, 0)]))
    flags = values.get("m_Inherit", [0] * GROUP_COUNT[kind])
    w.count(values.get("m_Inherit#count", len(flags)))
    w.raw(bytes(x & 0xFF for x in flags))
    for name, element in LISTS[kind]:
        items = values.get(name, [])
        w.count(values.get(name + "#count", len(items)))
        for item in items:
            flows.write_body(w, element, item, version)


def write_palette(w, values, version):
    w.count(0)
    w.count(0)
    for name, kind in PALETTE:
        items = values.get(name, [])
        w.count(values.get(name + "#count", len(items)))
        for item in items:
            write_body(w, kind, item, version)


def write_file(kind, values, version=DATA_VERSION):
    w = records.Writer(version)
    if kind == "palette":
        write_palette(w, values, version)
    else:
        write_body(w, kind, values, version)
    return w


# ---------------------------------------------------------------------------
# Reading


class Context:
    def __init__(self, values=None):
        values = values or {}
        self.db = values.get("db", {})
        self.common = values.get("common", [0, 0, 0])
        self.stage = values.get("stage", [1, 1, 1])
        self.keep_test_flows = values.get("keep_test_flows", False)
        self.reading = None  # (kind, entries read) of the common palette list being read
        self.palette = None  # the common palette's lists while it is read

    def count(self, source, kind):
        if source == 2:
            return self.stage[LIST_OF[kind]]
        if self.palette is not None:
            if self.reading is not None and self.reading[0] == kind:
                return self.reading[1]
            return len(self.palette[LIST_OF[kind]])
        return self.common[LIST_OF[kind]]


def default_definition(kind):
    d = {"kind": kind}
    for field in FIELDS[kind]:
        d[field["name"]] = bytearray(flows.pack_field(field, field["default"]))
    d["m_strName"] = b""
    for name, size in CELL[kind]:
        d[name] = bytearray(size)
    d["m_Inherit"] = bytearray(GROUP_COUNT[kind])
    for name, _ in LISTS[kind]:
        d[name] = []
    return d


def insert_flag(d, k):
    flags = (d["m_Inherit"] + bytearray(37))[:37]
    flags[k + 1:] = flags[k:36]
    flags[k] = 1
    d["m_Inherit"] = flags


def is_empty_flow(flow):
    named = dict(flow)
    return not named["m_CondList"] and not named["m_KeyCondList"] and not named["m_CommandList"]


def out_of_range(index_bytes, count):
    return (signed(index_bytes) & 0xFFFFFFFF) >= count


def validate(d, ctx):
    kind = d["kind"]
    source = unsigned(d["m_nTplSrc"])
    if source in (1, 2) and out_of_range(d["m_nTplIndex"], ctx.count(source, kind)):
        put(d, "m_nTplSrc", 0)
        put(d, "m_nTplIndex", 0)
    if kind == "block" and signed(d["m_nImage"]) == 0:
        put(d, "m_nSolid", 0)
        put(d, "m_bFixed", 0)
    if kind in ("item", "chara") and signed(d["m_nSize"]) <= 0:
        put(d, "m_nSize", 1)
    if kind == "item" and out_of_range(d["m_nTakeSound"], ctx.db.get("Sound", 0)):
        put(d, "m_nTakeSound", 0)
    if kind == "chara":
        sets = ctx.db.get("AnimeSet", 0)
        if out_of_range(d["m_nAnimeSet"], sets):
            put(d, "m_nAnimeSet", 1 if sets >= 2 else 0)
        for name in ("m_nAppearEffect", "m_nDeathEffect"):
            if out_of_range(d[name], ctx.db.get("CharaEffect", 0)):
                put(d, name, 0)
        d["m_FlowList"] = [flow for flow in d["m_FlowList"] if not is_empty_flow(flow)]


def apply_template(d, ctx):
    kind = d["kind"]
    source, index = unsigned(d["m_nTplSrc"]), signed(d["m_nTplIndex"])
    if index == 0 or source == 0 or source not in (1, 2):
        return
    if (index & 0xFFFFFFFF) >= ctx.count(source, kind):
        put(d, "m_nTplSrc", 0)
        return
    if source != 1 or ctx.palette is None:
        return  # the stage palette of the context holds no definitions to copy
    template = ctx.palette[LIST_OF[kind]][index]
    for group, members in enumerate(GROUPS[kind]):
        if group < len(d["m_Inherit"]) and d["m_Inherit"][group] != 0:
            for name in members:
                d[name] = copy.deepcopy(template[name])


def read_definition(r, kind, ctx, d=None):
    version = r.version
    d = d or default_definition(kind)
    fields = flows.declared(FIELDS[kind], version)
    n = r.s32()
    for i in range(max(n, 0)):
        if r.left() == 0:
            break
        r.raw_into(d[fields[i]["name"]] if i < len(fields) else d[fields[0]["name"]])
    # strings beyond the one declared land on it; once the file has ended,
    # every further string is empty
    m = r.s32()
    for _ in range(max(m, 0)):
        ended = r.left() == 0
        d["m_strName"] = r.string()
        if ended:
            break
    for name, _ in CELL[kind]:
        r.raw_into(d[name])
    count = r.count(1)
    flags = (d["m_Inherit"] + bytearray(count))[:count]
    r.raw_into(flags)
    d["m_Inherit"] = flags
    for name, element in LISTS[kind]:
        count = r.count(records.MIN_RECORD_BYTES)
        d[name] = [flows.read_body(r, element) for _ in range(count)]

    if kind == "chara":
        if not ctx.keep_test_flows:
            d["m_FlowList"] = [flow for flow in d["m_FlowList"] if dict(flow)["m_bTest"] == b"\0"]
        if version < 168:
            put(d, "m_nDefence", 0)
            insert_flag(d, 27)
        if version < 196:
            put(d, "m_nAppearMode", 0)
            put(d, "m_nDeathMode", 0)
        if version < 201:
            put(d, "m_nBoxKind", 0)
            insert_flag(d, 24)
        if version < 206 and unsigned(d["m_nBoxKind"]) >= 2:
            put(d, "m_nBoxKind", (unsigned(d["m_nBoxKind"]) + 1) & 0xFF)
        if version < 210:
            put(d, "m_bScrollSync", 0)
            insert_flag(d, 21)
    apply_template(d, ctx)
    validate(d, ctx)
    return d


def read_palette(r, ctx):
    r.s32()  # no fields
    r.s32()  # no strings
    lists = [[], [], []]
    ctx.palette = lists
    for name, kind in PALETTE:
        count = r.count(records.MIN_RECORD_BYTES)
        target = lists[LIST_OF[kind]]
        target.extend(default_definition(kind) for _ in range(count))
        for i in range(count):
            ctx.reading = (kind, i)
            read_definition(r, kind, ctx, target[i])
        ctx.reading = None
    for name, kind in PALETTE:
        target = lists[LIST_OF[kind]]
        if target:
            target[0] = default_definition(kind)
        for d in target:
            d["m_Inherit"] = bytearray(len(d["m_Inherit"]))
        while len(target) < 2:
            target.append(default_definition(kind))
    for name, kind in PALETTE:
        for d in lists[LIST_OF[kind]]:
            validate(d, ctx)
            if kind == "block":
                source = unsigned(d["m_nItemSrc"])
                if source in (1, 2) and out_of_range(d["m_nItemIndex"], ctx.count(source, "item")):
                    put(d, "m_nItemSrc", 0)
                    put(d, "m_nItemIndex", 0)
    return lists


def dump_definition(d, prefix=""):
    lines = []
    for name, value in d.items():
        if name == "kind":
            continue
        if isinstance(value, list):
            lines.append("%s%s %d" % (prefix, name, len(value)))
            for i, element in enumerate(value):
                lines.extend(flows.dump_members(element, "%s%s[%d]." % (prefix, name, i)))
        else:
            lines.append("%s%s %s" % (prefix, name, bytes(value).hex()))
    return lines


def read_file(kind, data, ctx):
    r = records.Reader(data)
    if kind == "palette":
        lines = []
        lists = read_palette(r, ctx)
        for name, kind in PALETTE:
            entries = lists[LIST_OF[kind]]
            lines.append("%s %d" % (name, len(entries)))
            for i, d in enumerate(entries):
                lines.extend(dump_definition(d, "%s[%d]." % (name, i)))
        return r.version, lines
    return r.version, dump_definition(read_definition(r, kind, ctx))


# ---------------------------------------------------------------------------
# Self-test: the sizes the layouts give


def body_size(kind, values=None, version=DATA_VERSION):
    return len(write_file(kind, values or {}, version).bytes()) - 4


def value_bytes(kind, version):
    return sum(x["size"] * x["count"] for x in flows.declared(FIELDS[kind], version))


def selftest():
    assert len(BLOCK) == 18 and value_bytes("block", 217) == 26 and body_size("block") == 61
    assert len(ITEM) == 17 and value_bytes("item", 217) == 24 and body_size("item") == 65
    assert body_size("chara") == 150
    for version, count, size in ((167, 47, 73), (168, 48, 77), (195, 48, 77), (196, 50, 79), (200, 50, 79),
                                 (201, 51, 80), (209, 51, 80), (210, 52, 81), (217, 52, 81)):
        assert len(flows.declared(CHARA, version)) == count, version
        assert value_bytes("chara", version) == size, version
    for kind, groups in GROUPS.items():
        assert len(groups) == GROUP_COUNT[kind], kind
        named = sum(groups, [])
        assert len(named) == len(set(named)), kind
        assert set(named) <= set(default_definition(kind)), kind
    # the insertions of a version 150 file: 21, 25 and 29 set
    d = default_definition("chara")
    for k in (27, 24, 21):
        insert_flag(d, k)
    assert [i for i, x in enumerate(d["m_Inherit"]) if x] == [21, 25, 29]
    # the palette file of no entries
    assert write_file("palette", {}).bytes() == bytes.fromhex("d9000000" + "00000000" * 5)
    _, lines = read_file("palette", write_file("palette", {}).bytes(), Context())
    assert "m_Blocks 2" in lines and "m_Charas 2" in lines and "m_Items 2" in lines
    print("ok")


def load_values(path):
    with open(path, encoding="cp932") as fp:
        return json.load(fp)


def main(argv):
    if len(argv) >= 2 and argv[1] == "selftest":
        selftest()
        return 0
    if len(argv) >= 5 and argv[1] == "write":
        version = DATA_VERSION
        if len(argv) >= 7 and argv[5] == "--version":
            version = int(argv[6])
        w = write_file(argv[2], load_values(argv[3]), version)
        with open(argv[4], "wb") as fp:
            fp.write(w.bytes())
        for offset in w.count_offsets:
            print(offset)
        return 0
    if len(argv) >= 3 and argv[1] == "batch":
        for entry in load_values(argv[2]):
            w = write_file(entry["kind"], entry.get("values", {}), entry.get("version", DATA_VERSION))
            with open(entry["out"], "wb") as fp:
                fp.write(w.bytes())
        return 0
    if len(argv) >= 5 and argv[1] == "read":
        values = load_values(argv[3])
        for path in argv[4:]:
            with open(path, "rb") as fp:
                version, lines = read_file(argv[2], fp.read(), Context(values))
            print("== %s" % path)
            print("version %d" % version)
            for line in lines:
                print(line)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
