#!/usr/bin/env python3
"""Reference writer and reader of the stage file ("data\\lvl7\\x.lvl7_NNN").

Written from the stage's stored layout and reading rules alone, over the
container of records.py and the definition bodies of definitions.py.

The file: u32 version, then
    base body     the raw members declared at the version (91 i32 and 6 f64
                  at 217), then the one string m_strName
    rank kinds    u32 n, n i32
    limits        five base bodies (m_bLeft; from 125 m_bRight, m_bTop,
                  m_bBottom; m_nLeft, m_nRight, m_nTop, m_nBottom)
    palette       blocks, characters, items: u32 n and n definition bodies
    placed        blocks, characters, items: u32 n, then per element a u32
                  (0 when written, skipped when read) and a definition body
    backgrounds   u32 n, n base bodies (layout by version, see BACKGROUND)
    texts         u32 n, n base bodies of one string
    end marker    i32 123456789, from version 173

Reading, as the game does, in place: the raw members that the file's version
lacks keep their previous values (fresh stages start from the defaults);
every list is rebuilt. The palette lists are read entry by entry, a
template of the stage palette (source 2) coming from the entries of its list
read before it, one of the common palette (source 1) being a count of the
context alone; then entry 0 of each palette list is made the default
definition. The placed lists are read from default definitions; their
templates see the whole stage palette. Then the conversions of versions
below 155, 166, 181, 183, 184, 199 and 200, then the normalisation: scroll
ranges cut to the map, the hit level (below 1 read as 1) and the values
derived from it, the music number against the music database, palette lists
filled up to two entries, every definition validated (and blocks' item
references checked), palettes first. A map whose width or height is
negative, or whose cells with their margins of 10 blocks (a power-of-two
row pitch) cannot be numbered in 32 bits, cannot be played ("usable 0").
A read list count is cut to the bytes left: 12 bytes per placed element, 8
per record, 4 per rank kind.

Values (JSON in code page 932) name the members; "m_RankKinds" a list of
numbers, "m_ScreenOut" a list of five objects, the palette and placed lists
lists of definitions.py values, "m_Backgrounds" objects, "m_StageTexts"
texts. "LIST#count": N writes N as that list's count word; "end_marker": W
writes W as the marker, null writes none.

Command line (used by the C++ tests):
    stage.py write VALUES OUT [--version V]     prints the count word offsets
    stage.py write-all VALUES PREFIX V...       the same at each version V, into
        PREFIX + V + ".dat"
    stage.py read CONTEXT FILE... [--in-place]  each file's reading, "name
        hex" lines after "== FILE"; with --in-place every file is read into
        the one stage, in order
    stage.py selftest
"""

import copy
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import definitions  # noqa: E402
import flows  # noqa: E402
import records  # noqa: E402

DATA_VERSION = 217
END_MARKER = 123456789
PLACED_MIN_BYTES = 4 + records.MIN_RECORD_BYTES


def f(name, size=4, since=0, default=0):
    return {"name": name, "size": size, "count": 1, "from": since, "default": [default]}


HIT_SIZES = [
    ("m_nHeroBodyW", 200, 16), ("m_nHeroBodyH", 200, 24), ("m_nHeroBodyFlyW", 200, 16),
    ("m_nHeroBodyFlyH", 200, 16), ("m_nHeroCharaBoxW", 0, 16), ("m_nHeroCharaBoxH", 0, 24),
    ("m_nHeroCharaBoxFlyW", 155, 16), ("m_nHeroCharaBoxFlyH", 155, 16), ("m_nHeroShotBoxW", 0, 12),
    ("m_nHeroShotBoxH", 0, 8), ("m_nHeroItemBoxW", 0, 16), ("m_nHeroItemBoxH", 0, 16),
    ("m_bHeroBodyBottom", 200, 1), ("m_bHeroBodyFlyBottom", 200, 0), ("m_bHeroCharaBoxBottom", 155, 1),
    ("m_bHeroCharaBoxFlyBottom", 155, 0), ("m_nShowBody", 200, 0), ("m_nShowCharaBox", 0, 0),
    ("m_nShowShotBox", 0, 0), ("m_nShowItemBox", 0, 0), ("m_nColorBody", 200, 0), ("m_nColorCharaBox", 0, 0),
    ("m_nColorShotBox", 0, 0), ("m_nColorItemBox", 0, 0), ("m_nCharaBodyW", 200, 16),
    ("m_nCharaBodyH", 200, 24), ("m_nCharaBodyFlyW", 200, 16), ("m_nCharaBodyFlyH", 200, 16),
    ("m_nCharaBoxW", 0, 12), ("m_nCharaBoxH", 0, 24), ("m_nCharaBoxFlyW", 155, 12), ("m_nCharaBoxFlyH", 155, 16),
    ("m_nCharaShotBoxW", 0, 30), ("m_nCharaShotBoxH", 0, 30), ("m_bCharaBodyBottom", 200, 1),
    ("m_bCharaBodyFlyBottom", 200, 0), ("m_bCharaBoxBottom", 155, 1), ("m_bCharaBoxFlyBottom", 155, 0),
    ("m_nItemW", 0, 28), ("m_nItemH", 0, 28), ("m_nShotAttackW", 0, 16), ("m_nShotAttackH", 0, 16),
    ("m_nShotW", 0, 16), ("m_nShotH", 0, 16), ("m_nCharaShotAttackW", 0, 16), ("m_nCharaShotAttackH", 0, 16),
    ("m_nCharaShotW", 0, 16), ("m_nCharaShotH", 0, 16),
]

# The raw members in file order, with the version that declares each and the
# value of a new stage (the derived ones: those of level 10 and gravity 0.4).
STAGE = ([f(n) for n in ("m_nMapWidth", "m_nEditorValue1", "m_nEditorValue2", "m_nMapHeight", "m_bRangeLeft",
                         "m_bRangeRight", "m_bRangeTop", "m_bRangeBottom", "m_nRangeLeft", "m_nRangeRight",
                         "m_nRangeTop", "m_nRangeBottom")] +
         [f("m_nFrameRate", default=60), f("m_bTimer"), f("m_nTimerStart", default=200),
          f("m_nTimerWarn", default=20), f("m_bAutoScrollX"), f("m_bAutoScrollY"), f("m_nAutoScrollX"),
          f("m_nAutoScrollY"), f("m_dGravity", 8, default=0.4), f("m_nHitLevel", default=10), f("m_nAttackJudges"),
          f("m_nBgm"), f("m_bBgmLoop", since=166), f("m_bKeepBgm", since=199), f("m_bLayered", default=1),
          f("m_bTakeOver"), f("m_bHandOver"), f("m_bStatusBar", since=183, default=1),
          f("m_bAutoAdvance", since=184), f("m_bStartBanner", default=1), f("m_bClearPicture", default=1),
          f("m_bGameOverPicture", default=1)] +
         [f(n, since=v, default=d) for n, v, d in HIT_SIZES] +
         [f("m_nEditorValue3", default=1), f("m_nBorderX"), f("m_nBorderY"), f("m_nSubSteps", default=10),
          f("m_dSubSteps", 8, default=10.0), f("m_dSubSteps2", 8, default=100.0),
          f("m_dSpeedLimit", 8, default=60.0), f("m_dGravityStep", 8, default=0.4 / 100.0),
          f("m_dSpeedLimitStep", 8, default=6.0), f("m_nSubSteps8", default=80), f("m_bOnScreenOnly", default=1),
          f("m_nHeroAgainstTime", default=30), f("m_nHeroInvincibleTime"), f("m_nCharaAgainstTime", default=30),
          f("m_nCharaInvincibleTime")])

LIMIT = [f("m_bLeft"), f("m_bRight", since=125), f("m_bTop", since=125), f("m_bBottom", since=125),
         f("m_nLeft"), f("m_nRight"), f("m_nTop"), f("m_nBottom")]
LIMIT_DEFAULTS = [[0] * 8, [0] * 8, [0] * 8, [1, 1, 1, 1, 0, 0, 0, 0], [1, 1, 1, 1, 10, 10, 10, 10]]

BACKGROUND_MEMBERS = [f("m_bShow", default=1), f("m_nFillKind"), f("m_nColor", default=16), f("m_nDepth"),
                      f("m_dFactorX", 8, default=0.1), f("m_dFactorY", 8, default=0.1), f("m_bAutoX"),
                      f("m_bAutoY"), f("m_dOffsetX", 8, default=0.0), f("m_dOffsetY", 8, default=0.0)]
OLD_WORDS = [f("old_word1"), f("old_word2")]


def background_layout(version):
    """The raw fields of a background layer as that version stores them."""
    named = {x["name"]: x for x in BACKGROUND_MEMBERS}
    layout = [named["m_bShow"]] if version >= 62 else []
    layout += [named["m_nFillKind"], named["m_nColor"], named["m_nDepth"]]
    if version >= 61:
        layout += [named["m_dFactorX"], named["m_dFactorY"], named["m_bAutoX"], named["m_bAutoY"]]
    else:
        layout += OLD_WORDS
    if version >= 62:
        layout += [named["m_dOffsetX"], named["m_dOffsetY"]]
    elif version == 61:
        layout += OLD_WORDS
    return layout


PALETTES = [("m_PaletteBlocks", "block"), ("m_PaletteCharas", "chara"), ("m_PaletteItems", "item")]
PLACED = [("m_Blocks", "block"), ("m_Charas", "chara"), ("m_Items", "item")]
LIST_OF = definitions.LIST_OF


def pack(field, value):
    return bytearray(flows.pack_field(field, [value]))


def s32(data):
    return int.from_bytes(data, "little", signed=True)


def wrap32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


# ---------------------------------------------------------------------------
# Writing


def write_base(w, layout, values, strings, version):
    fields = [x for x in layout if version >= x["from"]]
    w.count(len(fields))
    for x in fields:
        w.raw(pack(x, values.get(x["name"], x["default"][0])))
    w.count(len(strings))
    for text in strings:
        w.string(text)


def write_stage(values, version=DATA_VERSION):
    w = records.Writer(version)
    write_base(w, STAGE, values, [values.get("m_strName", "")], version)
    kinds = values.get("m_RankKinds", [1] * 5)
    w.count(values.get("m_RankKinds#count", len(kinds)))
    for k in kinds:
        w.raw(struct.pack("<i", k))
    limits = values.get("m_ScreenOut", [{}] * 5)
    for i in range(5):
        given = limits[i] if i < len(limits) else {}
        defaults = {x["name"]: LIMIT_DEFAULTS[i][j] for j, x in enumerate(LIMIT)}
        write_base(w, LIMIT, {**defaults, **given}, [], version)
    for name, kind in PALETTES:
        items = values.get(name, [{}])
        w.count(values.get(name + "#count", len(items)))
        for item in items:
            definitions.write_body(w, kind, item, version)
    for name, kind in PLACED:
        items = values.get(name, [])
        w.count(values.get(name + "#count", len(items)))
        for item in items:
            w.u32(0)
            definitions.write_body(w, kind, item, version)
    layers = values.get("m_Backgrounds", [{"m_nFillKind": 1}])
    w.count(values.get("m_Backgrounds#count", len(layers)))
    for layer in layers:
        write_base(w, background_layout(version), layer, [layer.get("m_strImage", "")], version)
    texts = values.get("m_StageTexts", [])
    w.count(values.get("m_StageTexts#count", len(texts)))
    for text in texts:
        write_base(w, [], {}, [text], version)
    marker = values.get("end_marker", END_MARKER if version >= 173 else None)
    if marker is not None:
        w.raw(struct.pack("<I", marker & 0xFFFFFFFF))
    return w


# ---------------------------------------------------------------------------
# Reading


def read_base(r, members, layout, strings):
    """A base body into members (name -> bytearray) and strings (a list of
    one-entry lists), by the container's rules: counts are signed; fields
    past the declared ones land on the first field, strings on the first
    string; a body without fields leaves extra field bytes unread."""
    fields = [x["name"] for x in layout if r.version >= x["from"]]
    n = r.s32()
    i = 0
    while i < n and i < len(fields) and r.left() > 0:
        r.raw_into(members[fields[i]])
        i += 1
    if n > len(fields) and fields:
        i = len(fields)
        while i < n and r.left() > 0:
            r.raw_into(members[fields[0]])
            i += 1
    m = r.s32()
    for i in range(min(max(m, 0), len(strings))):
        strings[i][0] = r.string()
    if m > len(strings):
        for _ in range(len(strings), m):
            ended = r.left() == 0
            text = r.string()
            if strings:
                strings[0][0] = text
            if ended:
                break


class StageContext(definitions.Context):
    """The context's databases and common palette counts, with the stage's
    own palette: its lists, of which the one being read offers the entries
    read so far."""

    def __init__(self, values, stage):
        super().__init__(values)
        self.stage_lists = stage.palette
        self.filling = None

    def count(self, source, kind):
        if source == 2:
            if self.filling is not None and self.filling[0] == kind:
                return self.filling[1]
            return len(self.stage_lists[LIST_OF[kind]])
        return self.common[LIST_OF[kind]]

    def template(self, source, kind, index):
        return self.stage_lists[LIST_OF[kind]][index] if source == 2 else None


_plain_apply_template = definitions.apply_template


def _apply_template(d, ctx):
    """definitions.apply_template, with templates of the stage palette taken
    from the stage's own lists (the common palette has counts alone here)."""
    if not isinstance(ctx, StageContext):
        return _plain_apply_template(d, ctx)
    kind = d["kind"]
    source, index = definitions.unsigned(d["m_nTplSrc"]), definitions.signed(d["m_nTplIndex"])
    if index == 0 or source not in (1, 2):
        return
    if (index & 0xFFFFFFFF) >= ctx.count(source, kind):
        definitions.put(d, "m_nTplSrc", 0)
        return
    template = ctx.template(source, kind, index)
    if template is None or template is d:
        return
    for group, members in enumerate(definitions.GROUPS[kind]):
        if group < len(d["m_Inherit"]) and d["m_Inherit"][group] != 0:
            for name in members:
                d[name] = copy.deepcopy(template[name])


definitions.apply_template = _apply_template


def validate_all(d, ctx):
    definitions.validate(d, ctx)
    if d["kind"] == "block":
        source = definitions.unsigned(d["m_nItemSrc"])
        if source in (1, 2) and definitions.out_of_range(d["m_nItemIndex"], ctx.count(source, "item")):
            definitions.put(d, "m_nItemSrc", 0)
            definitions.put(d, "m_nItemIndex", 0)


def map_usable(width, height):
    if width < 0 or height < 0:
        return False
    shift = (width + 19).bit_length()
    return shift <= 31 and (height + 20) << shift <= 0x7FFFFFFF


class Stage:
    def __init__(self):
        self.members = {x["name"]: pack(x, x["default"][0]) for x in STAGE}
        self.name = [b""]
        self.tenth = 60
        self.rank_kinds = [1] * 5
        self.limits = [{x["name"]: pack(x, LIMIT_DEFAULTS[i][j]) for j, x in enumerate(LIMIT)} for i in range(5)]
        self.palette = [[definitions.default_definition(k)] for _, k in PALETTES]
        self.placed = [[], [], []]
        self.backgrounds = [self.new_background()]
        self.backgrounds[0][0]["m_nFillKind"] = pack(f("m_nFillKind"), 1)
        self.texts = []
        self.usable = True
        self.end_marker = 0

    @staticmethod
    def new_background():
        members = {x["name"]: pack(x, x["default"][0]) for x in BACKGROUND_MEMBERS + OLD_WORDS}
        return members, [b""]

    def get(self, name):
        x = next(x for x in STAGE if x["name"] == name)
        data = bytes(self.members[name])
        return struct.unpack("<d", data)[0] if x["size"] == 8 else s32(data)

    def set(self, name, value):
        x = next(x for x in STAGE if x["name"] == name)
        self.members[name] = pack(x, value)

    def read(self, data, ctx_values):
        self.read_from(records.Reader(data), ctx_values)

    def read_from(self, r, ctx_values):
        """The stage body from a reader that stands after the version word
        (a stage file, or the first part of a replay)."""
        version = r.version
        ctx = StageContext(ctx_values, self)
        read_base(r, self.members, STAGE, [self.name])
        count = r.count(4)
        self.rank_kinds = (self.rank_kinds + [0] * count)[:count]
        for i in range(count):
            chunk = bytearray(struct.pack("<i", self.rank_kinds[i]))
            r.raw_into(chunk)
            self.rank_kinds[i] = s32(chunk)
        for limit in self.limits:
            read_base(r, limit, LIMIT, [])
        for name, kind in PALETTES:
            count = r.count(records.MIN_RECORD_BYTES)
            target = [definitions.default_definition(kind) for _ in range(count)]
            self.palette[LIST_OF[kind]] = target
            for i in range(count):
                ctx.filling = (kind, i)
                definitions.read_definition(r, kind, ctx, target[i])
            ctx.filling = None
        for name, kind in PALETTES:
            target = self.palette[LIST_OF[kind]]
            if target:
                target[0] = definitions.default_definition(kind)
        for index, (name, kind) in enumerate(PLACED):
            count = r.count(PLACED_MIN_BYTES)
            target = [definitions.default_definition(kind) for _ in range(count)]
            self.placed[index] = target
            for d in target:
                r.word()
                definitions.read_definition(r, kind, ctx, d)
        count = r.count(records.MIN_RECORD_BYTES)
        self.backgrounds = [self.new_background() for _ in range(count)]
        for members, image in self.backgrounds:
            read_base(r, members, background_layout(version), [image])
        count = r.count(records.MIN_RECORD_BYTES)
        self.texts = [[b""] for _ in range(count)]
        for text in self.texts:
            read_base(r, {}, [], [text])
        self.end_marker = r.word() if version > 172 else 0
        self.convert(version)
        self.usable = self.normalize(ctx)

    def convert(self, v):
        if v >= 217:
            return
        if v < 155:
            for walk, fly in (("m_nHeroCharaBoxW", "m_nHeroCharaBoxFlyW"), ("m_nHeroCharaBoxH", "m_nHeroCharaBoxFlyH"),
                              ("m_nCharaBoxW", "m_nCharaBoxFlyW"), ("m_nCharaBoxH", "m_nCharaBoxFlyH")):
                self.set(fly, self.get(walk))
            for name in ("m_bHeroCharaBoxBottom", "m_bHeroCharaBoxFlyBottom", "m_bCharaBoxBottom",
                         "m_bCharaBoxFlyBottom"):
                self.set(name, 0)
        if v < 166:
            self.set("m_bBgmLoop", 1)
        if v < 181:
            self.rank_kinds = (self.rank_kinds + [0] * 5)[:5]
            self.rank_kinds[3] = self.rank_kinds[4] = 0
        if v < 183:
            self.set("m_bStatusBar", 1)
        if v < 184:
            self.set("m_bAutoAdvance", 0)
        if v < 199:
            self.set("m_bKeepBgm", 0)
        if v < 200:
            for name, value in (("m_nHeroBodyW", 16), ("m_nHeroBodyH", 24), ("m_nHeroBodyFlyW", 16),
                                ("m_nHeroBodyFlyH", 16), ("m_bHeroBodyBottom", 1), ("m_bHeroBodyFlyBottom", 0),
                                ("m_nShowBody", 0), ("m_nColorBody", 5), ("m_nCharaBodyW", 16),
                                ("m_nCharaBodyH", 30), ("m_nCharaBodyFlyW", 16), ("m_nCharaBodyFlyH", 30),
                                ("m_bCharaBodyBottom", 1), ("m_bCharaBodyFlyBottom", 1)):
                self.set(name, value)

    def set_hit_level(self, level):
        if level < 1:
            level = 1
        self.set("m_nHitLevel", level)
        shared = 11 <= level <= 19
        n = level - 10 if shared else level
        self.set("m_nSubSteps", n)
        self.set("m_dSubSteps", float(n))
        self.tenth = wrap32(6 * n)
        self.set("m_dSubSteps2", float(n) * float(n))
        limit = 60.0 if shared else 6.0 * n
        self.set("m_dSpeedLimit", limit)
        self.set("m_nSubSteps8", wrap32(8 * n))
        self.set("m_dSpeedLimitStep", limit / n)
        self.set("m_dGravityStep", self.get("m_dGravity") / (float(n) * float(n)))

    def normalize(self, ctx):
        width, height = self.get("m_nMapWidth"), self.get("m_nMapHeight")
        for name, size, screen in (("m_nRangeLeft", width, 20), ("m_nRangeRight", width, 1),
                                   ("m_nRangeTop", height, 15), ("m_nRangeBottom", height, 1)):
            self.set(name, min(self.get(name), wrap32(size - screen)))
        self.set_hit_level(self.get("m_nHitLevel"))
        if (self.get("m_nBgm") & 0xFFFFFFFF) >= ctx.db.get("Bgm", 0):
            self.set("m_nBgm", 0)
        for _, kind in PALETTES:
            target = self.palette[LIST_OF[kind]]
            while len(target) < 2:
                target.append(definitions.default_definition(kind))
        for lists in (self.palette, self.placed):
            for kind in ("block", "chara", "item"):
                for d in lists[LIST_OF[kind]]:
                    validate_all(d, ctx)
        return map_usable(width, height)

    def dump(self):
        lines = ["%s %s" % (x["name"], bytes(self.members[x["name"]]).hex()) for x in STAGE]
        lines.append("m_strName %s" % self.name[0].hex())
        lines.append("m_nTenth %s" % struct.pack("<i", self.tenth).hex())
        lines.append("m_RankKinds %d %s" % (len(self.rank_kinds),
                                            b"".join(struct.pack("<i", k) for k in self.rank_kinds).hex()))
        for i, limit in enumerate(self.limits):
            lines += ["m_ScreenOut[%d].%s %s" % (i, x["name"], bytes(limit[x["name"]]).hex()) for x in LIMIT]
        for lists, names in ((self.palette, PALETTES), (self.placed, PLACED)):
            for name, kind in names:
                entries = lists[LIST_OF[kind]]
                lines.append("%s %d" % (name, len(entries)))
                for i, d in enumerate(entries):
                    lines += definitions.dump_definition(d, "%s[%d]." % (name, i))
        lines.append("m_Backgrounds %d" % len(self.backgrounds))
        for i, (members, image) in enumerate(self.backgrounds):
            lines += ["m_Backgrounds[%d].%s %s" % (i, x["name"], bytes(members[x["name"]]).hex())
                      for x in BACKGROUND_MEMBERS]
            lines.append("m_Backgrounds[%d].m_strImage %s" % (i, image[0].hex()))
        lines.append("m_StageTexts %d" % len(self.texts))
        for i, text in enumerate(self.texts):
            lines.append("m_StageTexts[%d].m_strText %s" % (i, text[0].hex()))
        lines.append("usable %d" % (1 if self.usable else 0))
        return lines


# ---------------------------------------------------------------------------
# Self-test: the sizes and values the layout gives


def selftest():
    assert len(STAGE) == 97 and sum(x["size"] for x in STAGE) == 412
    assert [i + 1 for i, x in enumerate(STAGE) if x["size"] == 8] == [21, 87, 88, 89, 90, 91]
    assert len([x for x in STAGE if x["from"] <= 154]) == 97 - 8 - 1 - 2 - 1 - 14
    assert [len(background_layout(v)) for v in (60, 61, 62)] == [5, 9, 10]
    data = write_stage({}).bytes()
    assert data[-4:] == bytes.fromhex("15cd5b07")
    assert not write_stage({}, 172).bytes().endswith(bytes.fromhex("15cd5b07"))
    stage = Stage()
    stage.read(write_stage({"m_nHitLevel": 15, "m_nMapWidth": 30, "m_nRangeRight": 99}).bytes(), {})
    assert stage.get("m_nSubSteps") == 5 and stage.get("m_dSpeedLimitStep") == 12.0 and stage.tenth == 30
    assert stage.get("m_nRangeRight") == 29 and stage.get("m_nRangeLeft") == 0
    old = Stage()
    old.read(write_stage({"m_RankKinds": [1, 1, 1]}, 180).bytes(), {})
    assert old.rank_kinds == [1, 1, 1, 0, 0]
    assert map_usable(0, 0) and not map_usable(-1, 5) and not map_usable(1 << 26, 0)
    assert map_usable((1 << 26) - 20, 11) and not map_usable((1 << 26) - 20, 12)
    assert not map_usable((1 << 26) - 19, 0)
    print("ok")


def main(argv):
    args = list(argv[1:])
    in_place = "--in-place" in args
    args = [a for a in args if a != "--in-place"]
    version = DATA_VERSION
    if "--version" in args:
        index = args.index("--version")
        version = int(args[index + 1])
        del args[index:index + 2]
    if args and args[0] == "selftest":
        selftest()
        return 0
    if len(args) == 3 and args[0] == "write":
        w = write_stage(definitions.load_values(args[1]), version)
        if os.path.dirname(args[2]):
            os.makedirs(os.path.dirname(args[2]), exist_ok=True)
        with open(args[2], "wb") as fp:
            fp.write(w.bytes())
        for offset in w.count_offsets:
            print(offset)
        return 0
    if len(args) >= 4 and args[0] == "write-all":
        values = definitions.load_values(args[1])
        for v in args[3:]:
            with open(args[2] + v + ".dat", "wb") as fp:
                fp.write(write_stage(values, int(v)).bytes())
        return 0
    if len(args) >= 3 and args[0] == "read":
        ctx_values = definitions.load_values(args[1])
        stage = Stage()
        for path in args[2:]:
            if not in_place:
                stage = Stage()
            with open(path, "rb") as fp:
                stage.read(fp.read(), ctx_values)
            print("== %s" % path)
            for line in stage.dump():
                print(line)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
