#!/usr/bin/env python3
"""Reference writer and reader of the world map "data\\WorldMap.dat".

Written from the format's description, not from the game's code. The body is
the base body (width, height, pitch, shift, start x and y, back colour, back
picture switch; name and back picture file), the chips, the cells (a count
and that many i32), the points and the spare points; a point is its base body
(x, y; name) and its stage entries, whose needed total exists from 209.

Reading replaces the chip and point lists with default records, sizes the
cells to their count and validates: the start cell is pulled inside the grid
from above, and points outside it are dropped (spare points never are).
A grid whose width or height is below 1, or whose height x pitch does not fit
a signed 32-bit number, cannot be used: the file reads as one that cannot be
opened. A stored pitch and shift that do not describe a power of two at least
as wide as the grid are made again from the width.

Command line (values files are JSON in code page 932):
    world_map.py write VALUES OUT [--version V]
        prints the offset of every count and length word, one a line
    world_map.py write-all VALUES PREFIX V...
        the same at each version V, into PREFIX + V + ".dat"
    world_map.py canon IN... [--strip-cr]
        reads each IN over the defaults and writes the result at version 217
        into IN + ".canon", or the text "unusable" when the grid cannot be
        used
"""

import sys

from record_model import (DATA_VERSION, Reader, field, get, load_values, make, new_writer, put, read_base,
                          read_values, schema, text, write_base, write_values)

MAP = schema([field("width"), field("height"), field("pitch"), field("shift"), field("start_x", default=9),
              field("start_y", default=7), field("back_color", default=16), field("back_picture")],
             [text("name", default="ワールド"), text("back_picture_file")])
CHIP = schema([field("chip_value"), field("blocked"), field("image")], [text("chip_text"), text("label")])
POINT = schema([field("x"), field("y")], [text("name")])
STAGE = schema([field(n) for n in ("kind", "icon", "stage_no", "always_open", "replayable", "clear_action",
                                   "need_switch", "need_var", "need_value", "need_compare")] +
               [field("need_total", 209)], [text("title"), text("stage_file")])

INT32_MAX = (1 << 31) - 1


def pitch_shift(width):
    shift = 0
    rest = width - 1
    while rest != 0:
        rest = int(rest / 2)  # toward zero, as the program's integers divide
        shift += 1
    return 1 << shift, shift


def point(**values):
    record = make(POINT, **{k: v for k, v in values.items() if k != "stages"})
    record.lists["stages"] = [make(STAGE, **s) for s in values.get("stages", [{}])]
    return record


class WorldMap:
    def __init__(self):
        self.base = make(MAP, width=20, height=15, pitch=32, shift=5)
        self.chips = [make(CHIP, image=i, blocked=1 if i < 5 else 0, label="通行不可" if i < 5 else "通行可")
                      for i in range(10)]
        self.cells = [0] * 480
        self.points = []
        self.spare_points = [point(name="デフォルト")]

    def read(self, data, strip_cr=False):
        """False when the grid cannot be used (the map is left as it was)."""
        reader = Reader(data)
        before = self.base.copy()
        read_base(reader, self.base, strip_cr)
        width, height = get(self.base, "width"), get(self.base, "height")
        if width < 1 or height < 1:
            self.base = before
            return False
        pitch, shift = get(self.base, "pitch"), get(self.base, "shift")
        if not (0 <= shift <= 30 and pitch == 1 << shift and pitch >= width):
            pitch, shift = pitch_shift(width)
            put(self.base, "pitch", pitch)
            put(self.base, "shift", shift)
        if height * pitch > INT32_MAX:
            self.base = before
            return False
        self.chips = self._read_records(reader, lambda: make(CHIP), strip_cr)
        read_values(reader, self.cells, 4)
        self.points = self._read_points(reader, strip_cr)
        self.spare_points = self._read_points(reader, strip_cr)
        self.validate()
        return True

    @staticmethod
    def _read_records(reader, new, strip_cr):
        count = reader.count()
        items = [new() for _ in range(count)]
        for record in items:
            read_base(reader, record, strip_cr)
        return items

    def _read_points(self, reader, strip_cr):
        count = reader.count()
        items = [point() for _ in range(count)]
        for record in items:
            read_base(reader, record, strip_cr)
            stages = self._read_records(reader, lambda: make(STAGE), strip_cr)
            if reader.version <= 208:
                for stage in stages:
                    put(stage, "need_total", 0)
            record.lists["stages"] = stages
        return items

    def validate(self):
        width, height = get(self.base, "width"), get(self.base, "height")
        if get(self.base, "start_x") >= width:
            put(self.base, "start_x", width - 1)
        if get(self.base, "start_y") >= height:
            put(self.base, "start_y", height - 1)
        self.points = [p for p in self.points if get(p, "x") < width and get(p, "y") < height]

    def write(self, version=DATA_VERSION):
        return self.writer(version).bytes()

    def writer(self, version=DATA_VERSION):
        self.validate()
        writer = new_writer(version)
        write_base(writer, self.base, version)
        writer.count(len(self.chips))
        for chip in self.chips:
            write_base(writer, chip, version)
        write_values(writer, self.cells, 4)
        for points in (self.points, self.spare_points):
            writer.count(len(points))
            for p in points:
                write_base(writer, p, version)
                writer.count(len(p.lists["stages"]))
                for stage in p.lists["stages"]:
                    write_base(writer, stage, version)
        return writer

    def apply(self, values):
        for name, value in values.items():
            if name == "chips":
                self.chips = [make(CHIP, **c) for c in value]
            elif name == "cells":
                self.cells = [int(x) for x in value]
            elif name in ("points", "spare_points"):
                setattr(self, name, [point(**p) for p in value])
            else:
                put(self.base, name, value)


def selftest():
    # A point at x 20 of a 20-wide map is dropped on reading; one at x -1 stays.
    wm = WorldMap()
    wm.apply({"points": [{"x": 20, "y": 1}, {"x": -1, "y": 2}, {"x": 3, "y": 3}]})
    wm.validate = lambda: None
    again = WorldMap()
    assert again.read(wm.write())
    assert [get(p, "x") for p in again.points] == [-1, 3]
    assert pitch_shift(1) == (1, 0) and pitch_shift(3) == (4, 2) and pitch_shift(33) == (64, 6)
    print("ok")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    version = DATA_VERSION
    if "--version" in argv:
        version = int(argv[argv.index("--version") + 1])
        args.remove(str(version))
    if args and args[0] == "selftest":
        selftest()
        return 0
    if len(args) == 3 and args[0] == "write":
        wm = WorldMap()
        wm.apply(load_values(args[1]))
        wm.validate = lambda: None  # fixtures may hold what a read repairs
        writer = wm.writer(version)
        with open(args[2], "wb") as f:
            f.write(writer.bytes())
        for offset in writer.count_offsets:
            print(offset)
        return 0
    if len(args) >= 3 and args[0] == "write-all":
        wm = WorldMap()
        wm.apply(load_values(args[1]))
        wm.validate = lambda: None
        for v in args[3:]:
            with open(args[2] + v + ".dat", "wb") as f:
                f.write(wm.write(int(v)))
        return 0
    if len(args) >= 2 and args[0] == "canon":
        for path in args[1:]:
            wm = WorldMap()
            with open(path, "rb") as f:
                usable = wm.read(f.read(), "--strip-cr" in argv)
            with open(path + ".canon", "wb") as f:
                f.write(wm.write() if usable else b"unusable")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
