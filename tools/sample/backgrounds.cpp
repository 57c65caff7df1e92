// The stage backgrounds (bmp\back\, 640 x 480, tiled by the play scene: the
// first layer opaque, the later ones over it on the transparent colour), the
// effect animations (bmp\effect\, strips of 32 x 32 cells) and the pictures
// that flows show (bmp\picture\). Their names are Japanese, as an author's
// would be; the game turns them into the disk's names.
#include <algorithm>
#include <cmath>

#include "sample/art.h"
#include "sample/palette.h"
#include "sample/pixel_font.h"
#include "sample/scenery.h"

namespace sample {

namespace {

Canvas BlueSky() {
    Canvas sky(640, 480);
    DitheredSky(sky, 0, 480, {Shade(Ramp::Sky, 6), Shade(Ramp::Sky, 8), Shade(Ramp::Sky, 10), Shade(Ramp::Sky, 12),
                              Shade(Ramp::Sky, 13), Shade(Ramp::Sky, 14)});
    CloudPuff(sky, 40, 60, 150, kWhite, Shade(Ramp::Sky, 12));
    CloudPuff(sky, 300, 140, 110, kWhite, Shade(Ramp::Sky, 12));
    CloudPuff(sky, 480, 40, 130, kWhite, Shade(Ramp::Sky, 12));
    return sky;
}

// Clouds on transparent ground for a layer that drifts: none crosses the
// picture's sides, so that it wraps round without a seam.
Canvas Clouds() {
    Canvas clouds(640, 480);
    CloudPuff(clouds, 110, 90, 120, kWhite, Shade(Ramp::Sky, 12));
    CloudPuff(clouds, 380, 40, 90, kWhite, Shade(Ramp::Sky, 12));
    CloudPuff(clouds, 520, 170, 70, kWhite, Shade(Ramp::Sky, 12));
    return clouds;
}

Canvas Meadow() {
    Canvas hills(640, 480);
    Hills(hills, 390, 120, 1, Shade(Ramp::Grass, 6), Shade(Ramp::Grass, 9));
    Hills(hills, 450, 80, 4, Shade(Ramp::Grass, 4), Shade(Ramp::Grass, 7));
    return hills;
}

Canvas Sunset() {
    Canvas sky(640, 480);
    DitheredSky(sky, 0, 480, {Shade(Ramp::Purple, 4), Shade(Ramp::Pink, 6), Shade(Ramp::Pink, 8), Shade(Ramp::Orange, 9),
                              Shade(Ramp::Orange, 11), Shade(Ramp::Yellow, 13)});
    sky.Disc(420, 330, 56, Shade(Ramp::Yellow, 14));
    sky.Disc(420, 330, 48, Shade(Ramp::Yellow, 15));
    CloudPuff(sky, 60, 120, 160, Shade(Ramp::Pink, 11), Shade(Ramp::Purple, 7));
    CloudPuff(sky, 360, 200, 120, Shade(Ramp::Pink, 11), Shade(Ramp::Purple, 7));
    return sky;
}

Canvas Valley() {
    Canvas valley(640, 480);
    Hills(valley, 300, 200, 2, Shade(Ramp::Purple, 3), Shade(Ramp::Purple, 5));
    Hills(valley, 420, 120, 6, Shade(Ramp::Earth, 2), Shade(Ramp::Teal, 5));
    return valley;
}

Canvas CastleHall() {
    Canvas hall(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int row = y / 16, shift = row % 2 ? 16 : 0;
            const bool mortar = y % 16 == 0 || (x + shift) % 32 == 0;
            hall.Set(x, y, mortar ? Shade(Ramp::Night, 0) : Speckle(Ramp::Night, 2, x / 4, y / 4, 31, 1));
        }
    for (int i = 0; i < 4; ++i) {
        const int x = 40 + i * 160;
        // Tall windows with the night sky behind them.
        hall.Fill(x, 120, 48, 160, kInk);
        hall.Ellipse(x, 96, 48, 48, kInk);
        hall.Fill(x + 3, 123, 42, 154, Shade(Ramp::Night, 2));
        hall.Ellipse(x + 3, 99, 42, 42, Shade(Ramp::Night, 2));
        for (int s = 0; s < 6; ++s)
            hall.Set(x + 6 + static_cast<int>(Noise(s, i, 3) % 36), 110 + static_cast<int>(Noise(i, s, 4) % 160),
                     static_cast<std::uint8_t>(kSparkleCycle + s % 4));
        hall.Fill(x + 22, 99, 4, 178, kInk);
        hall.Fill(x + 3, 190, 42, 4, kInk);
        // Banners between the windows.
        const int bx = x + 96;
        hall.Fill(bx, 60, 32, 140, Shade(Ramp::Red, 5));
        hall.Fill(bx + 2, 60, 6, 140, Shade(Ramp::Red, 7));
        for (int r = 0; r < 16; ++r) {
            hall.Fill(bx, 200 + r, 16 - r, 1, Shade(Ramp::Red, 5));
            hall.Fill(bx + 16 + r, 200 + r, 16 - r, 1, Shade(Ramp::Red, 5));
        }
        hall.Disc(bx + 16, 110, 9, Shade(Ramp::Yellow, 11));
        hall.Disc(bx + 16, 110, 4, Shade(Ramp::Red, 5));
    }
    return hall;
}

// Effect strips.
Canvas Explosion() {
    Canvas strip(192, 32);
    for (int f = 0; f < 6; ++f) {
        const int cx = 32 * f + 16, r = std::min(15, 5 + f * 2);
        if (f < 4) {
            // The flash: a fire ball with a white heart and sparks round it.
            strip.Disc(cx, 16, r, static_cast<std::uint8_t>(kLavaCycle + 1));
            strip.Disc(cx, 16, std::max(1, r - 3), f < 2 ? kWhite : Shade(Ramp::Yellow, 13));
            for (int s = 0; s < 6; ++s) {
                const double a = s * 1.047 + f * 0.3;
                strip.Fill(cx + static_cast<int>(std::lround(std::cos(a) * (r + 1))) - 1,
                           16 + static_cast<int>(std::lround(std::sin(a) * (r + 1))) - 1, 2, 2, Shade(Ramp::Orange, 12));
            }
        } else {
            // The smoke that is left, thinning out.
            for (int y = -r; y <= r; ++y)
                for (int x = -r; x <= r; ++x)
                    if (x * x + y * y <= r * r && (x + y + f) % (f == 4 ? 2 : 3) == 0)
                        strip.Set(cx + x, 16 + y, Shade(Ramp::Stone, f == 4 ? 11 : 8));
        }
    }
    return strip;
}

Canvas Sparkle() {
    Canvas strip(128, 32);
    for (int f = 0; f < 4; ++f) {
        const int cx = 32 * f + 16, len = f == 3 ? 4 : 6 + f * 3;
        const std::uint8_t c = static_cast<std::uint8_t>(kSparkleCycle + f);
        strip.Fill(cx - len, 15, 2 * len + 1, 2, c);
        strip.Fill(cx - 1, 16 - len, 2, 2 * len + 1, c);
        strip.Disc(cx, 16, 2, kWhite);
        if (f == 1 || f == 2)
            for (int d = 1; d < len / 2; ++d) {
                strip.Set(cx - d - 1, 16 - d - 1, kWhite);
                strip.Set(cx + d, 16 + d, kWhite);
                strip.Set(cx + d, 16 - d - 1, kWhite);
                strip.Set(cx - d - 1, 16 + d, kWhite);
            }
    }
    return strip;
}

Canvas Smoke() {
    Canvas strip(128, 32);
    for (int f = 0; f < 4; ++f) {
        const int cx = 32 * f + 16, r = 5 + f * 2;
        const std::uint8_t c = Shade(Ramp::Stone, 12 - f * 2);
        strip.Disc(cx - r / 2, 18 - f, r, c);
        strip.Disc(cx + r / 2, 16 - f, r - 1, c);
        strip.Disc(cx, 12 - f * 2, r - 2, Shade(Ramp::Stone, 14 - f * 2));
    }
    return strip;
}

Canvas Hit() {
    Canvas strip(96, 32);
    for (int f = 0; f < 3; ++f) {
        const int cx = 32 * f + 16, r = 6 + f * 4;
        for (int s = 0; s < 8; ++s) {
            const double a = s * 0.785;
            strip.Line(cx, 16, cx + static_cast<int>(std::lround(std::cos(a) * r)), 16 + static_cast<int>(std::lround(std::sin(a) * r)),
                       f == 2 ? Shade(Ramp::Yellow, 10) : kWhite);
        }
        if (f < 2) strip.Disc(cx, 16, 3 - f, Shade(Ramp::Yellow, 14));
    }
    return strip;
}

Canvas Warning() {
    Canvas picture(320, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 320; ++x)
            picture.Set(x, y, (y < 8 || y >= 56) ? (((x + y) / 8) % 2 ? kInk : Shade(Ramp::Yellow, 12))
                                                  : static_cast<std::uint8_t>(kAlarmCycle + (x / 40) % 4));
    Lettering style;
    style.scale = 5;
    style.outline = kInk;
    style.shadow = Shade(Ramp::Red, 2);
    style.fill = {kWhite, kWhite, Shade(Ramp::Yellow, 14), Shade(Ramp::Yellow, 13), Shade(Ramp::Yellow, 12),
                  Shade(Ramp::Yellow, 11), Shade(Ramp::Orange, 10)};
    DrawTextCentred(picture, 160, 13, "WARNING!", style);
    return picture;
}

Canvas Controls() {
    Canvas picture(256, 96, kWindowDark);
    picture.Frame(0, 0, 256, 96, kFrame);
    Lettering keys;
    keys.scale = 2;
    keys.fill = {kInk};
    Lettering label;
    label.scale = 2;
    label.fill = {kText};
    const auto key = [&](int x, int y, int w, const char* cap, const char* what) {
        picture.Fill(x, y, w, 24, kInk);
        picture.Fill(x + 1, y + 1, w - 2, 20, kPaper);
        picture.Fill(x + 1, y + 19, w - 2, 3, kSilver);
        DrawTextCentred(picture, x + w / 2, y + 4, cap, keys);
        DrawText(picture, x + w + 8, y + 6, what, label);
    };
    key(16, 10, 26, "<", "");
    key(46, 10, 26, ">", "MOVE");
    key(16, 38, 26, "Z", "JUMP");
    key(16, 66, 26, "X", "SHOOT");
    key(128, 38, 70, "SPACE", "");
    DrawText(picture, 138, 68, "PAUSE", label);
    return picture;
}

// The sword's two frames, 32 x 16 each, one above the other, pointing left:
// raised for the first, thrust straight out for the second. The picture of
// the right-facing sword is its mirror, whose frames stay at the same places.
Canvas Blade() {
    Canvas sheet(32, 32);
    // Raised: the blade from the grip at the lower right up to the tip.
    sheet.Line(5, 2, 24, 11, kSilver);
    sheet.Line(5, 3, 24, 12, kWhite);
    sheet.Line(22, 14, 26, 8, kGold);
    sheet.Line(25, 12, 29, 14, kWood);
    // Thrust: the blade level at the hero's middle.
    sheet.Fill(3, 23, 21, 2, kSilver);
    sheet.Fill(4, 23, 19, 1, kWhite);
    sheet.Fill(24, 20, 2, 8, kGold);
    sheet.Fill(26, 23, 5, 2, kWood);
    sheet.Outline(kInk);
    return sheet;
}

}  // namespace

bool WriteBackgrounds() {
    bool ok = WriteBmp("bmp\\back\\青空.bmp", BlueSky());
    ok = WriteBmp("bmp\\back\\雲.bmp", Clouds()) && ok;
    ok = WriteBmp("bmp\\back\\丘.bmp", Meadow()) && ok;
    ok = WriteBmp("bmp\\back\\夕焼け.bmp", Sunset()) && ok;
    ok = WriteBmp("bmp\\back\\谷.bmp", Valley()) && ok;
    return WriteBmp("bmp\\back\\城.bmp", CastleHall()) && ok;
}

bool WriteEffectBitmaps() {
    bool ok = WriteBmp("bmp\\effect\\爆発.bmp", Explosion());
    ok = WriteBmp("bmp\\effect\\きらきら.bmp", Sparkle()) && ok;
    ok = WriteBmp("bmp\\effect\\煙.bmp", Smoke()) && ok;
    ok = WriteBmp("bmp\\effect\\ヒット.bmp", Hit()) && ok;
    const Canvas blade = Blade();
    ok = WriteBmp("bmp\\sword\\ソード左.bmp", blade) && ok;
    ok = WriteBmp("bmp\\sword\\ソード右.bmp", blade.Mirrored()) && ok;
    ok = WriteBmp("bmp\\picture\\警告.bmp", Warning()) && ok;
    return WriteBmp("bmp\\picture\\操作.bmp", Controls()) && ok;
}

}  // namespace sample
