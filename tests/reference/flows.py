#!/usr/bin/env python3
"""Reference writer and reader of the flow records: conditions, key
conditions, flows, commands and their movement and shot parameters.

Written from the records' stored layouts alone (field lists with the version
that introduced each field), over the container of records.py, to give the
game's readers files of every data version and to check its writer byte for
byte. It knows the layouts, not the upgrades: reading gives the values as
stored.

Bodies (after the base body of records.py):
    condition      base body only
    keycondition   u32 n, n key bytes
    flow           the lists of conditions, key conditions and commands
    command        u32 move word (+ move body when not 0), u32 shot word
                   (+ shot body when not 0), the list of sub-flows, u32 n and
                   n i32 parameters
    move, shot     base body only

Values are JSON objects named by the members ("m_nKind": 4). Lists are JSON
lists (of objects for record lists, of numbers for m_Keys and m_Params); a
command's "move" and "shot" are objects, or absent/null for none. Members not
given take the list prototype's defaults. Damage on purpose:
    "LIST#count": N     writes N as that list's count word
    "move_word": W      writes W as the presence word (likewise "shot_word")

Command line (used by the C++ tests):
    flows.py write KIND VALUES OUT [--version V]   prints count word offsets
    flows.py batch LIST      LIST: [{"kind", "values", "out", "version"}...]
    flows.py read KIND FILE...                     prints each file's values
    flows.py selftest
"""

import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import records  # noqa: E402

DATA_VERSION = 217


def f(name, size, count=1, since=0, before=None, default=0):
    if not isinstance(default, list):
        default = [default] * count
    return {"name": name, "size": size, "count": count, "from": since, "before": before,
            "default": default}


# Stored order of every record's raw fields.

CONDITION = [
    f("m_nKind", 1), f("m_nValue", 4),
    f("m_nRandMin", 4, since=110), f("m_nRandMax", 4, since=110),
    f("m_nObject", 1, since=110), f("m_nStatus", 1, since=110),
    f("m_nCompare", 1, since=110), f("m_nScope", 1, since=110),
    f("m_nVarIndex", 2, since=110), f("m_nSource", 1, since=110),
    f("m_nSrcObject", 1, since=110), f("m_nSrcStatus", 1, since=110),
    f("m_nSrcScope", 1, since=110), f("m_nSrcIndex", 2, since=110),
    # files before 110: two words that the reader throws away
    f("old_word1", 2, before=110), f("old_word2", 2, before=110),
    f("m_nOp", 1), f("m_bPercent", 1, since=43), f("m_nRange", 1),
]

KEYCONDITION = [
    f("m_bMirror", 1), f("m_nMinTime", 2), f("m_nMaxTime", 2), f("m_bAnyTime", 1), f("m_nMode", 1),
]

FLOW = [
    f("m_nId", 1), f("m_nRunGroup", 1), f("m_bTest", 1), f("m_nCondMode", 1),
    f("m_bCondLatch", 1), f("m_nTrigger", 1), f("m_nKeyTolerance", 1, default=3),
    f("m_bKeyContinuous", 1),
]

COMMAND = [
    f("m_bItem", 1), f("m_nType", 1), f("m_nTime", 2), f("m_nTimeStep", 2), f("m_bNoWait", 1),
    f("m_nSound", 2), f("m_nSoundCond", 1, default=1), f("m_nAnime", 2),
]

MOVE = [
    f("m_nMoveMode", 1), f("m_nDirection", 1), f("m_nAngle", 2), f("m_nAngleStep", 2),
    f("m_bMirrorAngle", 1, since=158, default=1), f("m_bUseX", 1, default=1), f("m_bUseY", 1, default=1),
    f("m_nCellX", 2), f("m_nCellY", 2), f("m_nDotX", 2), f("m_nDotY", 2), f("m_nCoordKind", 1),
    f("m_bStopAtTarget", 1, default=1), f("m_bFixX", 1), f("m_bFixY", 1), f("m_bMirrorX", 1, default=1),
    f("m_bMirrorY", 1), f("m_bTurnBack", 1, default=1), f("m_bSnap", 1), f("m_bKeepFacing", 1, since=162),
    f("m_nSpeedMode", 1), f("m_nSpeed", 2, default=10), f("m_nSpeedStep", 2), f("m_nDistance", 2),
    f("m_nDistanceStep", 2), f("m_bDots", 1, since=159), f("m_nRadius", 2), f("m_nRadiusStep", 2),
    f("m_bInertia", 1), f("m_nMaxSpeed", 2), f("m_dTurnFactor", 8, default=1.0),
    f("m_bNoAnime", 1, since=162),
]

SHOT = [
    f("m_nPerVolley", 1), f("m_nPattern", 1), f("m_PatternParams", 2, 3), f("m_nDirection", 1),
    f("m_bAim", 1), f("m_nAngle", 2), f("m_nAngleStep", 2), f("m_bMirrorAngle", 1, since=158, default=1),
    f("m_nSpread", 2), f("m_bRotateLaunch", 1), f("m_nExtraVolleys", 1), f("m_nOffsetX", 2),
    f("m_nOffsetXStep", 2), f("m_nOffsetY", 2), f("m_nOffsetYStep", 2), f("m_bMirrorX", 1, default=1),
    f("m_bMirrorY", 1), f("m_nGraphic", 2), f("m_nExtraA", 1), f("m_bInvisible", 1),
    f("m_bOwnerLayer", 1, default=1), f("m_nLayer", 1), f("m_nExtraB", 1), f("m_nSize", 1, default=1),
    f("m_nExtraC", 1), f("m_nSteering", 1), f("m_SteerParams", 2, 3), f("m_bPlainAim", 1, since=211),
    f("m_nSpeed", 2), f("m_nSpeedStep", 2), f("m_bAccel", 1, since=213), f("m_nAccel", 2, since=213),
    f("m_nAccelStep", 2, since=213), f("m_nRange", 2), f("m_bLimitRange", 1), f("m_nRangeStep", 2),
    f("m_bStopAtRange", 1), f("m_bLimitLife", 1), f("m_nLife", 2), f("m_nLifeStep", 2),
    f("m_nBlockMode", 1), f("m_nPierce", 1), f("m_bShotVsShot", 1), f("m_nStrength", 1),
    f("m_nPower", 4), f("m_nExtraD", 2), f("m_nImpact", 1), f("m_nHitEffect", 2), f("m_nItemSrc", 1),
    f("m_nItemIndex", 2), f("m_nBlockSummon", 1), f("m_nExtraE", 1), f("m_nExtraF", 1, since=197),
    f("m_bStagePalette", 1), f("m_nSummonIndex", 2), f("m_nSummonLayer", 1), f("m_nExtraG", 1),
    f("m_bSummonReversed", 1),
]

FIELDS = {"condition": CONDITION, "keycondition": KEYCONDITION, "flow": FLOW, "command": COMMAND,
          "move": MOVE, "shot": SHOT}
STRINGS = {"command": ["m_strText"]}


def pack_field(field, values):
    """A field's elements, little-endian; integers of any sign wrap to the
    field's width, as a member of that width stores them."""
    values = list(values)
    if len(values) != field["count"]:
        raise ValueError("field %s wants %d values" % (field["name"], field["count"]))
    size = field["size"]
    if size == 8:
        return b"".join(struct.pack("<d", float(v)) for v in values)
    mask = (1 << (8 * size)) - 1
    return b"".join((int(v) & mask).to_bytes(size, "little") for v in values)


def declared(fields, version):
    return [x for x in fields
            if version >= x["from"] and (x["before"] is None or version < x["before"])]


# ---------------------------------------------------------------------------
# Writing


def list_count(w, values, name, actual):
    w.count(values.get(name + "#count", actual))


def write_body(w, kind, values, version):
    values = values or {}
    fields = declared(FIELDS[kind], version)
    w.count(len(fields))
    for field in fields:
        value = values.get(field["name"], field["default"])
        if not isinstance(value, list):
            value = [value]
        w.raw(pack_field(field, value))
    strings = STRINGS.get(kind, [])
    w.count(len(strings))
    for name in strings:
        w.string(values.get(name, ""))

    if kind == "keycondition":
        keys = values.get("m_Keys", [0] * 19)
        list_count(w, values, "m_Keys", len(keys))
        w.raw(bytes(k & 0xFF for k in keys))
    elif kind == "flow":
        for name, element in (("m_CondList", "condition"), ("m_KeyCondList", "keycondition"),
                              ("m_CommandList", "command")):
            items = values.get(name, [])
            list_count(w, values, name, len(items))
            for item in items:
                write_body(w, element, item, version)
    elif kind == "command":
        for name in ("move", "shot"):
            body = values.get(name)
            word = values.get(name + "_word", 0 if body is None else 1)
            w.u32(word)
            if word != 0:
                write_body(w, name, body or {}, version)
        flows = values.get("m_SubFlows", [])
        list_count(w, values, "m_SubFlows", len(flows))
        for flow in flows:
            write_body(w, "flow", flow, version)
        params = values.get("m_Params", [])
        list_count(w, values, "m_Params", len(params))
        for p in params:
            w.raw(struct.pack("<i", p))


def write_file(kind, values, version=DATA_VERSION):
    w = records.Writer(version)
    write_body(w, kind, values, version)
    return w


# ---------------------------------------------------------------------------
# Reading (layouts only; bounds as the container's)


def read_body(r, kind):
    """The values of one body as (name, bytes-or-list) pairs in dump order,
    every member at 217 present (defaults where the file's version lacks it)."""
    version = r.version
    members = {}
    for field in FIELDS[kind]:
        members[field["name"]] = bytearray(pack_field(field, field["default"]))
    fields = declared(FIELDS[kind], version)
    n = r.s32()
    for i in range(max(n, 0)):
        if r.left() == 0:
            break
        target = fields[i] if i < len(fields) else (fields[0] if fields else None)
        if target is None:
            break
        r.raw_into(members[target["name"]])
    strings = {}
    names = STRINGS.get(kind, [])
    m = r.s32()
    for i in range(max(m, 0)):
        ended = r.left() == 0
        text = r.string()
        if i < len(names):
            strings[names[i]] = text
        elif names:
            strings[names[0]] = text
        if ended:
            break

    out = [(x["name"], bytes(members[x["name"]])) for x in FIELDS[kind] if x["before"] is None]
    out += [(name, strings.get(name, b"")) for name in names]

    if kind == "keycondition":
        count = r.count(1)
        keys = bytearray(count)
        r.raw_into(keys)
        out.append(("m_Keys", bytes(keys)))
    elif kind == "flow":
        for name, element in (("m_CondList", "condition"), ("m_KeyCondList", "keycondition"),
                              ("m_CommandList", "command")):
            count = r.count(records.MIN_RECORD_BYTES)
            out.append((name, [read_body(r, element) for _ in range(count)]))
    elif kind == "command":
        for name in ("move", "shot"):
            out.append((name, read_body(r, name) if r.word() != 0 else None))
        count = r.count(records.MIN_RECORD_BYTES)
        out.append(("m_SubFlows", [read_body(r, "flow") for _ in range(count)]))
        count = r.count(4)
        params = bytearray(4 * count)
        r.raw_into(params)
        out.append(("m_Params", bytes(params)))
    return out


def dump_members(members, prefix=""):
    lines = []
    for name, value in members:
        if name in ("move", "shot"):
            if value is None:
                lines.append("%s%s -" % (prefix, name))
            else:
                lines.append("%s%s 1" % (prefix, name))
                lines.extend(dump_members(value, "%s%s." % (prefix, name)))
        elif isinstance(value, list):
            lines.append("%s%s %d" % (prefix, name, len(value)))
            for i, element in enumerate(value):
                lines.extend(dump_members(element, "%s%s[%d]." % (prefix, name, i)))
        else:
            lines.append("%s%s %s" % (prefix, name, bytes(value).hex()))
    return lines


def read_file(kind, data):
    r = records.Reader(data)
    return r.version, read_body(r, kind)


# ---------------------------------------------------------------------------
# Self-test: the sizes the layouts give


def body_size(kind, values=None, version=DATA_VERSION):
    return len(write_file(kind, values or {}, version).bytes()) - 4


def selftest():
    assert body_size("condition") == 36
    assert body_size("keycondition") == 38
    assert body_size("flow") == 28
    assert body_size("command") == 40
    assert body_size("move") == 60 and len(declared(MOVE, 217)) == 32
    assert body_size("shot") == 99 and len(declared(SHOT, 217)) == 58
    for version, count in ((157, 28), (158, 29), (159, 30), (161, 30), (162, 32)):
        assert len(declared(MOVE, version)) == count, version
    for version, count in ((157, 52), (158, 53), (196, 53), (197, 54), (210, 54), (211, 55), (212, 55),
                           (213, 58)):
        assert len(declared(SHOT, version)) == count, version
    for version, count in ((42, 6), (43, 7), (109, 7), (110, 17)):
        assert len(declared(CONDITION, version)) == count, version
    # a command with both blocks, a sub-flow and two parameters reads back
    values = {"m_nType": 11, "m_strText": "x", "move": {"m_nSpeed": 3}, "shot": {"m_nPower": -5},
              "m_SubFlows": [{"m_nTrigger": 19}], "m_Params": [1, -2]}
    version, members = read_file("command", write_file("command", values).bytes())
    named = dict(members)
    assert version == 217 and named["m_strText"] == b"x"
    assert dict(named["move"])["m_nSpeed"] == struct.pack("<h", 3)
    assert dict(named["shot"])["m_nPower"] == struct.pack("<i", -5)
    assert named["m_Params"] == struct.pack("<ii", 1, -2)
    print("ok")


def main(argv):
    if len(argv) >= 2 and argv[1] == "selftest":
        selftest()
        return 0
    if len(argv) >= 5 and argv[1] == "write":
        with open(argv[3], encoding="utf-8") as fp:
            values = json.load(fp)
        version = DATA_VERSION
        if len(argv) >= 7 and argv[5] == "--version":
            version = int(argv[6])
        w = write_file(argv[2], values, version)
        with open(argv[4], "wb") as fp:
            fp.write(w.bytes())
        for offset in w.count_offsets:
            print(offset)
        return 0
    if len(argv) >= 3 and argv[1] == "batch":
        with open(argv[2], encoding="utf-8") as fp:
            entries = json.load(fp)
        for entry in entries:
            w = write_file(entry["kind"], entry.get("values", {}), entry.get("version", DATA_VERSION))
            with open(entry["out"], "wb") as fp:
                fp.write(w.bytes())
        return 0
    if len(argv) >= 4 and argv[1] == "read":
        for path in argv[3:]:
            with open(path, "rb") as fp:
                version, members = read_file(argv[2], fp.read())
            print("== %s" % path)
            print("version %d" % version)
            for line in dump_members(members):
                print(line)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
