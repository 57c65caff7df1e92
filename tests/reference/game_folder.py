#!/usr/bin/env python3
"""Writes the smallest game folder the program starts in: the project
"default\\" (system data, the ten databases, the world map, the common palette), the palette and
debug bitmaps that start-up loads, the bitmaps the title needs, and a "System.ini" for windowed
32-bit play.

    game_folder.py FOLDER [--no-ini] [--bitmaps-only]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp import assemble, colour_table, grid, info_header, pixel_data  # noqa: E402
import database  # noqa: E402
import definitions  # noqa: E402
import system_data  # noqa: E402
import world_map  # noqa: E402

DATABASE_FILES = {
    "anime_set": "AnimeSet.dat", "anime": "Anime.dat", "bmp_chara_exc": "Bmp_CharaExc.dat",
    "sword_type": "SwordType.dat", "effect": "Effect.dat", "chara_effect": "CharaEffect.dat",
    "scr_effect": "ScrEffect.dat", "picture": "Picture.dat", "sound": "Sound.dat", "bgm": "Bgm.dat",
}

SYSTEM_INI = b"WindowMode=1\r\nBpp=32\r\nVSync=0\r\nShowFps=0\r\nExit\r\n"


def palette_colours():
    # Entry 16 (the clear colour) black, the rest varied and distinct.
    colours = [((i * 5) & 255) << 16 | ((i * 3 + 40) & 255) << 8 | ((255 - i) & 255) for i in range(256)]
    colours[16] = 0x000000
    return colours


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_bitmaps(folder):
    colours = palette_colours()
    # Pixel (0, 0) is the transparent index 0; colour i sits at (i % 16, 8 + i // 16).
    rows = grid(16, 24, lambda x, y: 16 * (y - 8) + x if y >= 8 else 0)
    write(os.path.join(folder, "bmp", "plt", "Palette.bmp"),
          assemble(info_header(16, 24, 8), colour_table(colours), pixel_data(rows, 8)))
    debug = grid(64, 16, lambda x, y: (x // 4 + y) % 256)
    write(os.path.join(folder, "bmp", "Debug.bmp"),
          assemble(info_header(64, 16, 8), colour_table(colours), pixel_data(debug, 8)))
    # The title: its picture in the clear colour, the window body and the cursors.
    for name, width, height, pixel in (("Title.bmp", 640, 480, lambda x, y: 16),
                                       ("Window.bmp", 640, 480, lambda x, y: 17 + (x + y) % 2),
                                       ("Accessory.bmp", 128, 208, lambda x, y: 0 if (x + y) % 3 else 20)):
        write(os.path.join(folder, "bmp", name),
              assemble(info_header(width, height, 8), colour_table(colours), pixel_data(grid(width, height, pixel), 8)))


def write_project(folder):
    project = os.path.join(folder, "default")
    write(os.path.join(project, "System.dat"), system_data.SystemData().write())
    for kind, name in DATABASE_FILES.items():
        write(os.path.join(project, "database", name), database.write_file(kind, database.default_list(kind)))
    write(os.path.join(project, "WorldMap.dat"), world_map.WorldMap().write())
    # Two default entries in each list: entry 0 stands for none.
    palette = {name: [{}, {}] for name, _ in definitions.PALETTE}
    write(os.path.join(project, "CommonPalette.ghue7"), definitions.write_file("palette", palette).bytes())


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    folder = args[0]
    write_bitmaps(folder)
    if "--bitmaps-only" in argv:
        return
    write_project(folder)
    if "--no-ini" not in argv:
        write(os.path.join(folder, "System.ini"), SYSTEM_INI)


if __name__ == "__main__":
    main(sys.argv)
