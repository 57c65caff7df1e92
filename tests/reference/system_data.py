#!/usr/bin/env python3
"""Reference writer and reader of the system data "data\\System.dat".

Written from the format's description, not from the game's code. The body is
the base body of the system record (its switches and the caption), then the
lists in a fixed order: carry-over bytes, status items, start lives,
unlimited lives (from 191), ranking kinds (from 186), texts, sound files,
music numbers, music loop bytes (from 202), the three menus and the keys of
"System.ini". A list in the file replaces the list with zeroed elements; a
list the file's version lacks keeps its default. Older files are upgraded in
the order of the format's table, then the music numbers are checked against
the music database and the font face against its table of 123 faces.

The three colour-key bytes (from 187) are three one-byte fields; a file whose
field count fits them as a single three-byte field reads the same bytes.

Command line (values files are JSON in code page 932):
    system_data.py write VALUES OUT [--version V] [--rgb-one]
        prints the offset of every count and length word, one a line
    system_data.py write-all VALUES PREFIX V... [--rgb-one]
        the same at each version V, into PREFIX + V + ".dat"
    system_data.py canon IN... --bgm-count N [--strip-cr]
        reads each IN over the defaults and writes the result at version 217
        into IN + ".canon"
"""

import struct
import sys

from record_model import (DATA_VERSION, Reader, Record, field, get, load_values, make, new_writer, put,
                          read_base, read_texts, read_values, schema, text, write_base, write_texts,
                          write_values, zeroed)
from records import declared

_HEAD = [field("extra_life", 185), field("extra_life_score", default=100), field("pause_hides_field", default=1),
         field("menu_font_glyphs"), field("font_face", 205, default=60), field("menu_font_centred", 170),
         field("keep_test_flows", 113), field("replay", 184, default=1), field("picture_menu", 157, default=1),
         field("carry_lives", default=1), field("miss_menu", 191, default=1),
         field("world_map_lives", 191, default=1), field("challenge_stages", default=40),
         field("all_challenge_open", default=1), field("world_map_high_score", 167, default=1),
         field("world_menu_total", 167, default=1), field("restore_vars_story", 188, default=1),
         field("select_high_scores", 167, default=1), field("select_total", 167, default=1),
         field("restore_vars_challenge", 188, default=1), field("restore_vars_free", 188, default=1),
         field("restore_vars_test", 192), field("color_mode", 187)]
_TAIL = [field("scroll_ride", 214)]
BASE = schema(_HEAD + [field("rgb0", 187, size=1), field("rgb1", 187, size=1), field("rgb2", 187, size=1)] + _TAIL,
              [text("title")])
BASE_RGB_ONE = schema(_HEAD + [field("rgb", 187, size=1, count=3)] + _TAIL, [text("title")])

STATUS_ITEM = schema([field("show"), field("icon"), field("width"), field("value_on_gauge", 204)], [text("label")])
MENU_ITEM = schema([field("enabled", default=1)], [text("text")])
MODE_CHOICE = schema([field("enabled")], [])
INI_KEY = schema([field("kind"), field("value")], [text("key"), text("str_value")])

TEXTS = ["ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間", "クリア時間", "残りHP",
         "残りSP", "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる", "オートセーブＯＮ", "オートセーブＯＦＦ",
         "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる", "しゅうりょう", "つづける",
         "リトライ", "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る",
         "スペースキーで終了", "F3キーでランキングへ登録"]
NO_SLOT = "保存先が不明です！一度は「セーブ」して下さい！"

# (name, element kind, from): element kind is "u8", "i32", "text" or a record kind.
LISTS = [("carry_over", "u8", 0), ("status_items", "status_item", 0), ("start_lives", "i32", 0),
         ("unlimited_lives", "i32", 191), ("ranking_kinds", "mode_choice", 186), ("texts", "text", 0),
         ("sound_files", "text", 0), ("bgm_numbers", "i32", 0), ("bgm_loop", "u8", 202),
         ("title_menu", "menu_item", 0), ("world_menu", "menu_item", 0), ("option_menu", "menu_item", 0),
         ("ini_keys", "ini_key", 0)]
RECORD_SCHEMAS = {"status_item": STATUS_ITEM, "menu_item": MENU_ITEM, "mode_choice": MODE_CHOICE,
                  "ini_key": INI_KEY}


def cp(s):
    return s.encode("cp932")


def mode_choice(enabled=0, choices=None):
    record = make(MODE_CHOICE, enabled=enabled)
    record.lists["choices"] = list(choices) if choices is not None else [0] * 5
    return record


def new_element(kind):
    if kind == "mode_choice":
        return mode_choice()
    return make(RECORD_SCHEMAS[kind])


def zeroed_element(kind):
    record = zeroed(RECORD_SCHEMAS[kind])
    if kind == "mode_choice":
        record.lists["choices"] = [0] * 5
    return record


class SystemData:
    def __init__(self):
        self.base = make(BASE)
        carry = [0] * 25
        for k in (0, 1, 13, 14, 16, 17, 19, 20, 21):
            carry[k] = 1
        self.lists = {
            "carry_over": carry,
            "status_items": [make(STATUS_ITEM, show=1, icon=1, label=label, width=width)
                             for label, width in (("スコア", 4), ("スコア", 3), ("HP", 0), ("SP", 0), ("人", 2))],
            "start_lives": [5, 5, 5, 99],
            "unlimited_lives": [1, 1, 1, 1],
            "ranking_kinds": [mode_choice(1, [1] * 5), mode_choice(1, [1] * 5), mode_choice(1, [1] * 5),
                              mode_choice(0, [0] * 5)],
            "texts": [cp(t) for t in TEXTS],
            "sound_files": [b""] * 17,
            "bgm_numbers": [0, 0, 0, 0],
            "bgm_loop": [1, 1, 1, 1],
            "title_menu": [make(MENU_ITEM, text=t) for t in
                           ("はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう")],
            "world_menu": [make(MENU_ITEM, text=t) for t in ("セーブ", "オートセーブ", "もどる", "タイトルへ")],
            "option_menu": [make(MENU_ITEM, text=t) for t in
                            ("BGM", "SE", "ランキング登録", "ランキング登録名", "もどる", "")],
            "ini_keys": [make(INI_KEY, kind=k, key=key, value=value, str_value="")
                         for k, key, value in ((0, "WindowMode", 0), (0, "Bpp", 0), (0, "VSync", 0),
                                               (0, "ShowFps", 1), (1, "FreeStage", 0))],
        }

    # -- reading --

    def read(self, data, bgm_count, strip_cr=False):
        reader = Reader(data)
        v = reader.version
        one = False
        if v >= 187 and reader.left() >= 4:
            stored = struct.unpack_from("<I", reader.data, reader.pos)[0]
            one = stored == len(declared(BASE["fields"], v)) - 2
        if one:
            other = Record(BASE_RGB_ONE)
            for name, data_ in self.base.fields.items():
                if name in other.fields:
                    other.fields[name] = bytearray(data_)
            other.fields["rgb"] = bytearray(self.base.fields["rgb0"] + self.base.fields["rgb1"] +
                                            self.base.fields["rgb2"])
            other.strings = dict(self.base.strings)
            read_base(reader, other, strip_cr)
            for name in self.base.fields:
                if name in other.fields:
                    self.base.fields[name] = bytearray(other.fields[name])
            for i in range(3):
                self.base.fields["rgb%d" % i] = bytearray(other.fields["rgb"][i:i + 1])
            self.base.strings = dict(other.strings)
        else:
            read_base(reader, self.base, strip_cr)
        for name, kind, since in LISTS:
            if v < since:
                continue
            if kind in ("u8", "i32"):
                read_values(reader, self.lists[name], 1 if kind == "u8" else 4)
            elif kind == "text":
                self.lists[name] = read_texts(reader)
            else:
                count = reader.count()
                items = [zeroed_element(kind) for _ in range(count)]
                for record in items:
                    read_base(reader, record, strip_cr)
                    if kind == "status_item" and v < 204:
                        put(record, "value_on_gauge", 1)
                    if kind == "mode_choice":
                        read_values(reader, record.lists["choices"], 1)
                self.lists[name] = items
        if v < 217:
            self.upgrade(v)
        self.validate(bgm_count)

    def upgrade(self, v):
        b, L = self.base, self.lists

        def sized(name, n, make_new):
            del L[name][n:]
            while len(L[name]) < n:
                L[name].append(make_new())

        def insert(name, index, value):
            items = L[name]
            items.insert(index, value)
            items.pop()

        if v < 113:
            put(b, "keep_test_flows", 0)
        if v < 157:
            put(b, "picture_menu", 0)
        if v < 167:
            for name in ("world_map_high_score", "world_menu_total", "select_high_scores", "select_total"):
                put(b, name, 1)
        if v < 168:
            sized("carry_over", 25, lambda: 0)
            insert("carry_over", 16, 1)
        if v < 169:
            sized("world_menu", 4, lambda: make(MENU_ITEM))
            insert("world_menu", 1, make(MENU_ITEM, text="オートセーブ"))
            sized("texts", 28, lambda: b"")
            for t in (NO_SLOT, "オートセーブＯＦＦ", "オートセーブＯＮ"):
                insert("texts", 12, cp(t))
        if v < 170:
            put(b, "menu_font_centred", 0)
        if v < 181:
            for kinds in L["ranking_kinds"][:4]:
                choices = kinds.lists["choices"]
                del choices[5:]
                choices.extend([0] * (5 - len(choices)))
                choices[3] = choices[4] = 0
            sized("texts", 28, lambda: b"")
            insert("texts", 8, cp("残りHP"))
            insert("texts", 9, cp("残りSP"))
        if v < 184:
            put(b, "replay", 1)
        if v < 185:
            put(b, "extra_life", 1)
        if v < 187:
            put(b, "color_mode", 0)
            put(b, "rgb0", 0)
            put(b, "rgb1", 177)
            put(b, "rgb2", 0)
        if v < 188:
            for name in ("restore_vars_story", "restore_vars_challenge", "restore_vars_free"):
                put(b, name, 1)
        if v < 191:
            L["unlimited_lives"] = [0, 0, 0, 1]
            put(b, "miss_menu", 0)
            put(b, "world_map_lives", 0)
        if v < 192:
            put(b, "restore_vars_test", 1)
        if v < 193:
            sized("texts", 28, lambda: b"")
            insert("texts", 22, cp("リトライ"))
            insert("texts", 23, cp("マップへ戻る"))
        if v < 201:
            sized("carry_over", 25, lambda: 0)
            insert("carry_over", 14, 0)
        if v < 202:
            L["bgm_loop"] = [1, 1, 1, 1]
        if v < 205:
            put(b, "font_face", 60)
        if v < 210:
            sized("carry_over", 25, lambda: 0)
            insert("carry_over", 9, 0)
        if v < 214:
            put(b, "scroll_ride", 1)

    def validate(self, bgm_count):
        self.lists["bgm_numbers"] = [0 if (n & 0xFFFFFFFF) >= bgm_count else n for n in self.lists["bgm_numbers"]]
        if not 0 <= get(self.base, "font_face") < 123:
            put(self.base, "font_face", 60)

    # -- writing --

    def write(self, version=DATA_VERSION, rgb_one=False):
        return self.writer(version, rgb_one).bytes()

    def writer(self, version=DATA_VERSION, rgb_one=False):
        writer = new_writer(version)
        if rgb_one:
            other = Record(BASE_RGB_ONE)
            for name in other.fields:
                if name in self.base.fields:
                    other.fields[name] = bytearray(self.base.fields[name])
            other.fields["rgb"] = bytearray(self.base.fields["rgb0"] + self.base.fields["rgb1"] +
                                            self.base.fields["rgb2"])
            other.strings = dict(self.base.strings)
            write_base(writer, other, version)
        else:
            write_base(writer, self.base, version)
        for name, kind, since in LISTS:
            if version < since:
                continue
            items = self.lists[name]
            if kind in ("u8", "i32"):
                write_values(writer, items, 1 if kind == "u8" else 4)
            elif kind == "text":
                write_texts(writer, items)
            else:
                writer.count(len(items))
                for record in items:
                    write_base(writer, record, version)
                    if kind == "mode_choice":
                        write_values(writer, record.lists["choices"], 1)
        return writer

    def apply(self, values):
        for name, value in values.items():
            kinds = {n: k for n, k, _ in LISTS}
            if name not in kinds:
                put(self.base, name, value)
                continue
            kind = kinds[name]
            if kind in ("u8", "i32"):
                self.lists[name] = [int(x) for x in value]
            elif kind == "text":
                self.lists[name] = [cp(x) for x in value]
            else:
                items = []
                for element_values in value:
                    record = new_element(kind)
                    for key, x in element_values.items():
                        if key == "choices":
                            record.lists["choices"] = list(x)
                        else:
                            put(record, key, x)
                    items.append(record)
                self.lists[name] = items


def selftest():
    # The carry-over bytes of a version-166 file move as the format's example says.
    sd = SystemData()
    sd.apply({"carry_over": [10 + i for i in range(24)]})
    old = sd.write(166)
    read = SystemData()
    read.read(old, 2)
    b = [10 + i for i in range(24)]
    assert read.lists["carry_over"] == b[0:9] + [0] + b[9:14] + [0] + b[14:16] + [1] + b[16:22], read.lists
    # The default record written at 217 reads back unchanged, in both colour-key forms.
    for rgb_one in (False, True):
        again = SystemData()
        again.read(SystemData().write(rgb_one=rgb_one), 2)
        assert again.write() == SystemData().write()
    print("ok")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    options = {}
    for key in ("--version", "--bgm-count"):
        if key in argv:
            options[key] = int(argv[argv.index(key) + 1])
            args.remove(argv[argv.index(key) + 1])
    if args and args[0] == "selftest":
        selftest()
        return 0
    if len(args) == 3 and args[0] == "write":
        sd = SystemData()
        sd.apply(load_values(args[1]))
        writer = sd.writer(options.get("--version", DATA_VERSION), "--rgb-one" in argv)
        with open(args[2], "wb") as f:
            f.write(writer.bytes())
        for offset in writer.count_offsets:
            print(offset)
        return 0
    if len(args) >= 3 and args[0] == "write-all":
        sd = SystemData()
        sd.apply(load_values(args[1]))
        for v in args[3:]:
            with open(args[2] + v + ".dat", "wb") as f:
                f.write(sd.write(int(v), "--rgb-one" in argv))
        return 0
    if len(args) >= 2 and args[0] == "canon":
        for path in args[1:]:
            sd = SystemData()
            with open(path, "rb") as f:
                sd.read(f.read(), options.get("--bgm-count", 2), "--strip-cr" in argv)
            with open(path + ".canon", "wb") as f:
                f.write(sd.write())
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
