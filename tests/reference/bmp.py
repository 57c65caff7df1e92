#!/usr/bin/env python3
"""Writes BMP files with known pixel arrays for the display tests.

Usage: bmp.py OUTDIR
       bmp.py play OUTDIR


Written from the BMP file format itself (file header, info headers, colour
tables, row padding, bit fields, RLE4 and RLE8), not from the program's
decoder. For every good file NAME.bmp it writes NAME.expect:

    W H KIND                 KIND is "index" (colour-table indices) or "rgb"
    P c0 c1 ...              index files: the colour table, RRGGBB hex
    one line per image row, top row first, values in hex
                             (an index, or RRGGBB for rgb files)

A file may also have NAME.mirrorC.expect: the rows as the game shows them when
the bitmap is mirrored in cells C pixels wide (column i goes to
C*(i//C+1) - i%C - 1; the columns of a last incomplete cell stay 0).

damaged.txt lists the damaged files, one per line with the reason; a loader
must refuse each of them.

"play" writes the small bitmaps of the play drawing tests instead, all 8-bit
with one colour table, PLAY_PALETTE: colour i is red (i % 32) * 8, green
(i // 32) * 32, blue 0, so every colour survives 5-6-5 pixels and colour 0
(black) is the transparent one. What each holds is told by play_bitmaps().
"""
import os
import struct
import sys

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3


def file_header(total_size, pixel_offset):
    return b"BM" + struct.pack("<IHHI", total_size, 0, 0, pixel_offset)


def info_header(width, height, bpp, compression=BI_RGB, image_size=0, colours_used=0, size=40):
    head = struct.pack("<IiiHHIIiiII", size, width, height, 1, bpp, compression,
                       image_size, 2835, 2835, colours_used, 0)
    return head + bytes(size - 40) if size > 40 else head


def v5_header(width, height, bpp, masks):
    """BITMAPV5HEADER with BI_BITFIELDS masks (r, g, b, a)."""
    head = struct.pack("<IiiHHIIiiII", 124, width, height, 1, bpp, BI_BITFIELDS,
                       0, 2835, 2835, 0, 0)
    head += struct.pack("<IIII", *masks)
    head += b"sRGB"[::-1]                  # colour space type 'sRGB'
    head += bytes(36)                      # end points
    head += struct.pack("<III", 0, 0, 0)   # gamma
    head += struct.pack("<IIII", 4, 0, 0, 0)  # intent, profile data, size, reserved
    assert len(head) == 124
    return head


def colour_table(colours):
    return b"".join(struct.pack("<BBBB", c & 255, (c >> 8) & 255, (c >> 16) & 255, 0) for c in colours)


def pad4(row):
    return row + bytes((-len(row)) % 4)


def pack_row(values, bpp):
    if bpp == 1:
        out = bytearray((len(values) + 7) // 8)
        for i, v in enumerate(values):
            out[i // 8] |= (v & 1) << (7 - i % 8)
        return bytes(out)
    if bpp == 4:
        out = bytearray((len(values) + 1) // 2)
        for i, v in enumerate(values):
            out[i // 2] |= (v & 15) << (4 if i % 2 == 0 else 0)
        return bytes(out)
    if bpp == 8:
        return bytes(values)
    if bpp == 16:
        return b"".join(struct.pack("<H", v) for v in values)
    if bpp == 24:
        return b"".join(struct.pack("<BBB", v & 255, (v >> 8) & 255, (v >> 16) & 255) for v in values)
    if bpp == 32:
        return b"".join(struct.pack("<I", v) for v in values)
    raise ValueError(bpp)


def pixel_data(rows, bpp, top_down=False):
    ordered = rows if top_down else rows[::-1]
    return b"".join(pad4(pack_row(r, bpp)) for r in ordered)


def assemble(header, table, data, extra=b""):
    offset = 14 + len(header) + len(extra) + len(table)
    body = header + extra + table + data
    return file_header(14 + len(body), offset) + body


def rle8(rows):
    """Encoded runs for repeats of 3 or more, absolute runs for 3 or more
    differing bytes (padded to a word), short leftovers as runs of 1 or 2."""
    out = bytearray()
    for row in rows[::-1]:
        i = 0
        while i < len(row):
            j = i
            while j < len(row) and row[j] == row[i] and j - i < 255:
                j += 1
            if j - i >= 3:
                out += bytes([j - i, row[i]])
                i = j
                continue
            k = i
            while k < len(row) and k - i < 255 and not (k + 2 < len(row) and row[k] == row[k + 1] == row[k + 2]):
                k += 1
            if k - i >= 3:
                out += bytes([0, k - i]) + bytes(row[i:k])
                if (k - i) % 2:
                    out += b"\0"
            else:
                for v in row[i:k]:
                    out += bytes([1, v])
            i = k
        out += b"\0\0"
    out[-2:] = b"\0\1"
    return bytes(out)


def rle4(rows):
    """Encoded runs of two alternating nibbles and absolute runs."""
    out = bytearray()
    for row in rows[::-1]:
        i = 0
        while i < len(row):
            # an encoded run: pixels alternating between row[i] and row[i + 1]
            a = row[i]
            b = row[i + 1] if i + 1 < len(row) else a
            j = i
            while j < len(row) and row[j] == (a if (j - i) % 2 == 0 else b) and j - i < 255:
                j += 1
            if j - i >= 4 or j == len(row):
                out += bytes([j - i, (a << 4) | b])
                i = j
                continue
            k = min(len(row), i + 5)  # an absolute run of up to 5 nibbles
            n = k - i
            packed = pack_row(row[i:k], 4)
            out += bytes([0, n]) + packed
            if len(packed) % 2:
                out += b"\0"
            i = k
        out += b"\0\0"
    out[-2:] = b"\0\1"
    return bytes(out)


def mirrored(rows, cell):
    width = len(rows[0])
    out = []
    for row in rows:
        m = [0] * width
        for i, v in enumerate(row):
            t = cell * (i // cell + 1) - i % cell - 1
            if t >= width:
                break
            m[t] = v
        out.append(m)
    return out


class Writer:
    def __init__(self, folder):
        self.folder = folder
        self.damaged = []

    def write(self, name, data):
        with open(os.path.join(self.folder, name + ".bmp"), "wb") as f:
            f.write(data)

    def expect(self, name, rows, kind, palette=None, suffix=""):
        with open(os.path.join(self.folder, name + suffix + ".expect"), "w") as f:
            f.write(f"{len(rows[0])} {len(rows)} {kind}\n")
            if palette is not None:
                f.write("P " + " ".join(f"{c:06X}" for c in palette) + "\n")
            digits = 2 if kind == "index" else 6
            for r in rows:
                f.write(" ".join(f"{v:0{digits}X}" for v in r) + "\n")

    def bad(self, name, data, reason):
        self.write(name, data)
        self.damaged.append(f"{name} {reason}")


def grid(width, height, f):
    return [[f(x, y) for x in range(width)] for y in range(height)]


def expand(value, bits):
    """A component of `bits` bits widened to 0..255: value * 255 // maximum."""
    return value * 255 // ((1 << bits) - 1)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    w = Writer(folder)

    pal2 = [0x000000, 0xFFFFFF]
    pal16 = [(i * 0x10) << 16 | (255 - i * 0x10) << 8 | (i * 7) for i in range(16)]
    pal256 = [(i << 16) | ((255 - i) << 8) | ((i * 37) & 255) for i in range(256)]

    # 1 bit, 13 wide: rows of 2 bytes padded to 4.
    rows = grid(13, 5, lambda x, y: (x * 3 + y) % 2 if x != y else 1)
    w.write("b1_w13", assemble(info_header(13, 5, 1, colours_used=2), colour_table(pal2), pixel_data(rows, 1)))
    w.expect("b1_w13", rows, "index", pal2)

    # 4 bits, 7 wide, all 16 colours in the table (colours used 0 means 16).
    rows = grid(7, 4, lambda x, y: (x + 5 * y) % 16)
    w.write("b4_w7", assemble(info_header(7, 4, 4), colour_table(pal16), pixel_data(rows, 4)))
    w.expect("b4_w7", rows, "index", pal16)

    # 4 bits RLE4, 9 wide: alternating runs, a long run and absolute runs.
    rows = [[1, 2, 1, 2, 1, 2, 7, 3, 9],
            [5, 5, 5, 5, 5, 5, 5, 5, 5],
            [0, 1, 2, 3, 4, 5, 6, 7, 8],
            [15, 14, 15, 14, 3, 3, 3, 3, 3]]
    data = rle4(rows)
    w.write("rle4_w9", assemble(info_header(9, 4, 4, BI_RLE4, len(data), 16), colour_table(pal16), data))
    w.expect("rle4_w9", rows, "index", pal16)

    # 8 bits, 5 wide, bottom-up, colours used 0 (256 implied).
    rows = grid(5, 6, lambda x, y: (x * 50 + y * 11) % 256)
    w.write("b8_w5", assemble(info_header(5, 6, 8), colour_table(pal256), pixel_data(rows, 8)))
    w.expect("b8_w5", rows, "index", pal256)

    # 8 bits, 3 wide, top-down (negative height).
    rows = grid(3, 4, lambda x, y: 200 + x + 10 * y)
    w.write("b8_topdown", assemble(info_header(3, -4, 8, colours_used=256), colour_table(pal256),
                                   pixel_data(rows, 8, top_down=True)))
    w.expect("b8_topdown", rows, "index", pal256)

    # 8 bits with a short colour table of 20 entries.
    pal20 = pal256[100:120]
    rows = grid(6, 2, lambda x, y: (x + 7 * y) % 20)
    w.write("b8_pal20", assemble(info_header(6, 2, 8, colours_used=20), colour_table(pal20), pixel_data(rows, 8)))
    w.expect("b8_pal20", rows, "index", pal20)

    # 8 bits RLE8, 11 wide: encoded runs, odd and even absolute runs, single pixels.
    rows = [[4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4],
            [1, 2, 3, 4, 5, 9, 9, 9, 9, 6, 7],
            [8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18],
            [20, 21, 20, 21, 20, 21, 22, 22, 22, 22, 30]]
    data = rle8(rows)
    w.write("rle8_w11", assemble(info_header(11, 4, 8, BI_RLE8, len(data), 256), colour_table(pal256), data))
    w.expect("rle8_w11", rows, "index", pal256)

    # RLE8 with a delta: (0, 2, dx, dy) skips pixels, which stay index 0.
    data = bytes([3, 7, 0, 2, 2, 1, 2, 8, 0, 0, 5, 6, 0, 1])
    # bottom row: 7 7 7 then skip 2 right and 1 up: second row from the bottom
    # starts 8 8 at column 5; then end of line; third row 6 6 6 6 6; end.
    rows = [[6, 6, 6, 6, 6, 0, 0],
            [0, 0, 0, 0, 0, 8, 8],
            [7, 7, 7, 0, 0, 0, 0]]
    w.write("rle8_delta", assemble(info_header(7, 3, 8, BI_RLE8, len(data), 256), colour_table(pal256), data))
    w.expect("rle8_delta", rows, "index", pal256)

    # 16 bits BI_RGB: 5-5-5.
    raw = grid(3, 3, lambda x, y: ((x * 10 + y) & 31) << 10 | ((y * 9 + 3) & 31) << 5 | ((x + y * 13) & 31))
    rgb = [[expand((v >> 10) & 31, 5) << 16 | expand((v >> 5) & 31, 5) << 8 | expand(v & 31, 5) for v in r] for r in raw]
    w.write("b16_555", assemble(info_header(3, 3, 16), b"", pixel_data(raw, 16)))
    w.expect("b16_555", rgb, "rgb")

    # 16 bits BI_BITFIELDS 5-6-5, 5 wide (rows of 10 bytes padded to 12).
    raw = grid(5, 2, lambda x, y: ((x * 7 + y) & 31) << 11 | ((x * 13 + y * 5) & 63) << 5 | ((x + 17 * y) & 31))
    rgb = [[expand(v >> 11, 5) << 16 | expand((v >> 5) & 63, 6) << 8 | expand(v & 31, 5) for v in r] for r in raw]
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    w.write("b16_565", assemble(info_header(5, 2, 16, BI_BITFIELDS), b"", pixel_data(raw, 16), masks))
    w.expect("b16_565", rgb, "rgb")

    # 16 bits BI_BITFIELDS with the 5-5-5 masks given explicitly.
    raw = grid(4, 3, lambda x, y: ((x * 9 + y) & 31) << 10 | ((x + y * 11) & 31) << 5 | ((x * 5 + 3 * y) & 31))
    rgb = [[expand((v >> 10) & 31, 5) << 16 | expand((v >> 5) & 31, 5) << 8 | expand(v & 31, 5) for v in r] for r in raw]
    masks = struct.pack("<III", 0x7C00, 0x03E0, 0x001F)
    w.write("b16_555_fields", assemble(info_header(4, 3, 16, BI_BITFIELDS), b"", pixel_data(raw, 16), masks))
    w.expect("b16_555_fields", rgb, "rgb")

    # 16 bits with short masks: 4-4-4 in the low twelve bits.
    raw = grid(3, 2, lambda x, y: (x * 5 + y) % 16 << 8 | (x + 7 * y) % 16 << 4 | (3 * x + y) % 16)
    rgb = [[expand(v >> 8 & 15, 4) << 16 | expand(v >> 4 & 15, 4) << 8 | expand(v & 15, 4) for v in r] for r in raw]
    masks = struct.pack("<III", 0x0F00, 0x00F0, 0x000F)
    w.write("b16_444_fields", assemble(info_header(3, 2, 16, BI_BITFIELDS), b"", pixel_data(raw, 16), masks))
    w.expect("b16_444_fields", rgb, "rgb")

    # 32 bits with the masks in the other order: red in the low byte.
    rows = grid(3, 2, lambda x, y: (0x20 + 0x30 * x) << 16 | (0x11 * (y + 2)) << 8 | (0xF0 - x - y))
    raw = [[(v >> 16 & 255) | (v >> 8 & 255) << 8 | (v & 255) << 16 | 0x5A << 24 for v in r] for r in rows]
    masks = struct.pack("<III", 0x000000FF, 0x0000FF00, 0x00FF0000)
    w.write("b32_bgr_fields", assemble(info_header(3, 2, 32, BI_BITFIELDS), b"", pixel_data(raw, 32), masks))
    w.expect("b32_bgr_fields", rows, "rgb")

    # 32 bits with masks of fewer than 8 bits: red 3 bits at 20, green 5 at 8, blue 2 at 0.
    raw = grid(4, 2, lambda x, y: (x + y) % 8 << 20 | (x * 7 + y * 3) % 32 << 8 | (x + 2 * y) % 4 | 0xFF << 24)
    rgb = [[expand(v >> 20 & 7, 3) << 16 | expand(v >> 8 & 31, 5) << 8 | expand(v & 3, 2) for v in r] for r in raw]
    masks = struct.pack("<III", 0x00700000, 0x00001F00, 0x00000003)
    w.write("b32_short_fields", assemble(info_header(4, 2, 32, BI_BITFIELDS), b"", pixel_data(raw, 32), masks))
    w.expect("b32_short_fields", rgb, "rgb")

    # 24 bits, 5 wide (15 bytes a row, padded to 16), bottom-up.
    rows = grid(5, 3, lambda x, y: (x * 51) << 16 | (y * 120) << 8 | (x * 13 + y * 7))
    w.write("b24_w5", assemble(info_header(5, 3, 24), b"", pixel_data(rows, 24)))
    w.expect("b24_w5", rows, "rgb")

    # 24 bits top-down, 2 wide.
    rows = [[0x102030, 0x405060], [0x708090, 0xA0B0C0], [0xD0E0F0, 0x010203]]
    w.write("b24_topdown", assemble(info_header(2, -3, 24), b"", pixel_data(rows, 24, top_down=True)))
    w.expect("b24_topdown", rows, "rgb")

    # 32 bits BI_RGB (B, G, R, unused).
    rows = grid(3, 2, lambda x, y: (x * 80) << 16 | (y * 200) << 8 | (x * 30 + y))
    w.write("b32_rgb", assemble(info_header(3, 2, 32), b"", pixel_data(rows, 32)))
    w.expect("b32_rgb", rows, "rgb")

    # 32 bits BI_BITFIELDS with the colours in the top three bytes (R G B X).
    rows = grid(2, 2, lambda x, y: 0x11 * (x + 1) << 16 | 0x22 * (y + 1) << 8 | 0x40 + x + y)
    raw = [[((v >> 16) & 255) << 24 | ((v >> 8) & 255) << 16 | (v & 255) << 8 for v in r] for r in rows]
    masks = struct.pack("<III", 0xFF000000, 0x00FF0000, 0x0000FF00)
    w.write("b32_fields", assemble(info_header(2, 2, 32, BI_BITFIELDS), b"", pixel_data(raw, 32), masks))
    w.expect("b32_fields", rows, "rgb")

    # 32 bits with a version 5 header and an alpha mask (alpha is dropped).
    rows = grid(3, 2, lambda x, y: (0x30 + x) << 16 | (0x60 + y) << 8 | 0x90)
    raw = [[v | (0x80 << 24) for v in r] for r in rows]
    w.write("b32_v5", assemble(v5_header(3, 2, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)), b"", pixel_data(raw, 32)))
    w.expect("b32_v5", rows, "rgb")

    # Mirroring: 8 bits, 70 wide in cells of 32 (two whole cells, 6 columns left over).
    rows = grid(70, 3, lambda x, y: 1 + (x + 3 * y) % 250)
    w.write("mirror_w70", assemble(info_header(70, 3, 8), colour_table(pal256), pixel_data(rows, 8)))
    w.expect("mirror_w70", rows, "index", pal256)
    w.expect("mirror_w70", mirrored(rows, 32), "index", pal256, suffix=".mirror32")
    # The same picture at 24 bits, shown through the colour table above.
    rgb_rows = [[pal256[v] for v in r] for r in rows]
    w.write("mirror_w70_24", assemble(info_header(70, 3, 24), b"", pixel_data(rgb_rows, 24)))
    w.expect("mirror_w70_24", rgb_rows, "rgb")
    w.expect("mirror_w70_24", mirrored(rgb_rows, 32), "rgb", suffix=".mirror32")

    # The game's palette bitmap: top-left pixel the transparent index 3,
    # colour i at (i % 16, 8 + i // 16).
    rows = grid(16, 24, lambda x, y: 16 * (y - 8) + x if y >= 8 else (3 if (x, y) == (0, 0) else 5))
    game_pal = [((i * 5) & 255) << 16 | ((i * 3 + 40) & 255) << 8 | ((255 - i) & 255) for i in range(256)]
    w.write("palette", assemble(info_header(16, 24, 8), colour_table(game_pal), pixel_data(rows, 8)))
    w.expect("palette", rows, "index", game_pal)
    # Too small to hold the colour block (16 x 20): the rows 20 to 23 are missing.
    w.write("palette_small", assemble(info_header(16, 20, 8), colour_table(game_pal), pixel_data(rows[:20], 8)))
    w.expect("palette_small", rows[:20], "index", game_pal)

    # RLE8 whose runs and delta reach past the image: a decoder cuts them off.
    w.write("rle8_overrun", assemble(info_header(4, 2, 8, BI_RLE8, 0, 256), colour_table(pal256),
                                     bytes([200, 1, 0, 2, 200, 200, 9, 9, 0, 1])))

    # Damaged files.
    good = assemble(info_header(4, 4, 8), colour_table(pal256), pixel_data(grid(4, 4, lambda x, y: x), 8))
    w.bad("bad_magic", b"XM" + good[2:], "wrong magic")
    w.bad("bad_offset", good[:10] + struct.pack("<I", len(good) + 100) + good[14:], "pixel offset past the end")
    w.bad("bad_truncated", good[:-6], "pixel rows run past the end")
    w.bad("bad_short_header", good[:30], "info header cut off")
    w.bad("bad_header_size", good[:14] + struct.pack("<I", 200) + good[18:], "info header size past the end")
    w.bad("bad_colours", assemble(info_header(4, 4, 8, colours_used=5000), colour_table(pal256),
                                  pixel_data(grid(4, 4, lambda x, y: x), 8)), "more than 256 colours")
    w.bad("bad_depth", assemble(info_header(4, 4, 7), b"", bytes(64)), "7 bits a pixel")
    w.bad("bad_zero_width", assemble(info_header(0, 4, 24), b"", bytes(16)), "width 0")
    w.bad("bad_huge", assemble(info_header(100000, 100000, 24), b"", bytes(64)), "size past the cap")
    w.bad("bad_rle_huge", assemble(info_header(16384, 8192, 8, BI_RLE8, 1000, 256), colour_table(pal256),
                                   bytes([255, 1] * 500)), "a run-length picture past the size cap")
    w.bad("bad_fields_gap", assemble(info_header(2, 2, 16, BI_BITFIELDS), b"", bytes(8),
                                     struct.pack("<III", 0x0F0F, 0x00F0, 0x3000)), "a mask with a gap")
    w.bad("bad_fields_cut", good[:14] + info_header(4, 4, 16, BI_BITFIELDS) + b"\xff\x00", "masks cut off")
    w.bad("bad_rle24", assemble(info_header(4, 4, 24, BI_RLE8), b"", bytes([4, 1, 0, 1])), "RLE8 at 24 bits")
    w.bad("bad_table_past_end", good[:14] + info_header(4, 4, 8, colours_used=256) + colour_table(pal256)[:100],
          "colour table past the end")
    with open(os.path.join(folder, "damaged.txt"), "w") as f:
        f.write("\n".join(w.damaged) + "\n")


PLAY_PALETTE = [((i % 32) * 8) << 16 | ((i // 32) * 32) << 8 for i in range(256)]


def play_bitmaps():
    """Name -> rows of colour indices (0 transparent)."""
    out = {}

    # A 64 x 64 background with a cross: column 0 colour 2, row 0 colour 3,
    # their corner 4, the rest 1; and the same cross on transparent ground
    # (5, 6, 7 and 0) for the layers drawn with the colour key.
    def cross(x, y, col, row, both, rest):
        return both if x == 0 and y == 0 else col if x == 0 else row if y == 0 else rest
    out["Back"] = grid(64, 64, lambda x, y: cross(x, y, 2, 3, 4, 1))
    out["BackKeyed"] = grid(64, 64, lambda x, y: cross(x, y, 5, 6, 7, 0))

    # Block sheet: cell n (column n // 15, row n % 15, 32 pixels) in colour
    # 20 + n, its top-left pixel transparent.
    out["Block"] = grid(64, 480, lambda x, y: 0 if x % 32 == 0 and y % 32 == 0 else 20 + (x // 32) * 15 + y // 32)

    # Character sheet: the 32 x 32 cell of pattern p in row n shows colour
    # 160 + 2 * (p + 4 * n) in its left half and one more in its right half
    # (so that its mirrored copy tells itself apart), for p, n < 4.
    def chara(x, y):
        p, n = x // 32, y // 32
        return 160 + 2 * (p + 4 * n) + (1 if x % 32 >= 16 else 0) if n < 4 else 0
    out["Chara"] = grid(128, 480, chara)

    # Shot sheet: 16 x 16 cells (k, r), k < 8, r < 30; the left half of a
    # cell in colour 100 + 2 * ((k + 8 r) % 64), the right half one more.
    out["Shot"] = grid(128, 480, lambda x, y: 100 + 2 * ((x // 16 + 8 * (y // 16)) % 64) + (1 if x % 16 >= 8 else 0))

    # The two pictures of a sword type, 32 x 16 each: its 8 x 8 cell (c, r)
    # in colour 200 + c + 4 r, and 210 + c + 4 r in the second picture.
    out["Sword1"] = grid(32, 16, lambda x, y: 200 + x // 8 + 4 * (y // 8))
    out["Sword2"] = grid(32, 16, lambda x, y: 210 + x // 8 + 4 * (y // 8))

    # Marks: mark m at ((m // 15) * 32, (m % 15) * 32), its top-left 16 x 16
    # quarter in colour 140 + m % 100, the rest transparent.
    out["Mark"] = grid(256, 480, lambda x, y: 140 + ((x // 32) * 15 + y // 32) % 100
                       if x % 32 < 16 and y % 32 < 16 else 0)

    # Item sheet: item n, picture p (0, 1) at ((n // 15) * 64 + 32 p,
    # (n % 15) * 32) in colour 190 + 2 n + p, for n < 30; the top-left pixel
    # of each cell transparent.
    out["Item"] = grid(128, 480, lambda x, y: 0 if x % 32 == 0 and y % 32 == 0
                       else 190 + 2 * ((x // 64) * 15 + y // 32) + (x // 32) % 2)

    # The status strip: colour 9, its first two columns colour 0 (drawn
    # without colour key, so black shows).
    out["StatusWindow"] = grid(640, 20, lambda x, y: 0 if x < 2 else 9)

    # Digits: the 32 x 32 cell of digit d at (32 d, 160) in colour 80 + d.
    out["Word"] = grid(320, 192, lambda x, y: 80 + x // 32 if y >= 160 else 0)

    # Accessory, 224 high and 208 high (the short one is the first 208 rows):
    # icon k (16 x 16 at (16 k, 32)) colour 40 + k; the gauge bands from row
    # 128, 16 high, colours 50 + band, from row 208, 2 high, colours 70 +
    # band; columns 64 on (the SP pieces) 10 more.
    def accessory(x, y):
        sp = 10 if x >= 64 else 0
        if 32 <= y < 48 and x < 80:
            return 40 + x // 16
        if 128 <= y < 208 and x < 128:
            return 50 + (y - 128) // 16 + sp
        if 208 <= y < 224 and x < 128:
            return 70 + (y - 208) // 2 + sp
        return 0
    out["Accessory"] = grid(128, 224, accessory)
    out["AccessoryShort"] = out["Accessory"][:208]
    return out


def main_play(folder):
    os.makedirs(folder, exist_ok=True)
    w = Writer(folder)
    for name, rows in play_bitmaps().items():
        w.write(name, assemble(info_header(len(rows[0]), len(rows), 8, colours_used=256),
                               colour_table(PLAY_PALETTE), pixel_data(rows, 8)))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "play":
        main_play(sys.argv[2])
    elif len(sys.argv) == 2:
        main(sys.argv[1])
    else:
        sys.exit(__doc__)
