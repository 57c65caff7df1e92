#!/usr/bin/env python3
"""Writes the smallest game folder the program starts in: the palette bitmap
and the debug bitmap that start-up loads.

    game_folder.py FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp import assemble, colour_table, grid, info_header, pixel_data  # noqa: E402


def palette_colours():
    # Entry 16 (the clear colour) black, the rest varied and distinct.
    colours = [((i * 5) & 255) << 16 | ((i * 3 + 40) & 255) << 8 | ((255 - i) & 255) for i in range(256)]
    colours[16] = 0x000000
    return colours


def main(folder):
    plt = os.path.join(folder, "bmp", "plt")
    os.makedirs(plt, exist_ok=True)
    colours = palette_colours()
    # Pixel (0, 0) is the transparent index 0; colour i sits at (i % 16, 8 + i // 16).
    rows = grid(16, 24, lambda x, y: 16 * (y - 8) + x if y >= 8 else 0)
    with open(os.path.join(plt, "Palette.bmp"), "wb") as f:
        f.write(assemble(info_header(16, 24, 8), colour_table(colours), pixel_data(rows, 8)))
    debug = grid(64, 16, lambda x, y: (x // 4 + y) % 256)
    with open(os.path.join(folder, "bmp", "Debug.bmp"), "wb") as f:
        f.write(assemble(info_header(64, 16, 8), colour_table(colours), pixel_data(debug, 8)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
