// The bitmaps of the interface: window bodies, the status strip, cursors and
// icons, the glyph letters, the banners and digits, and the debug picture.
#include "sample/art.h"
#include "sample/canvas.h"
#include "sample/palette.h"
#include "sample/pixel_font.h"

namespace sample {

namespace {

// Window.bmp: the body of every text window is its top-left corner, so the
// texture is even everywhere: dark blue with a fine diagonal weave.
Canvas WindowBody() {
    Canvas body(640, 480, kWindowDark);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if ((x + y) % 4 == 0 && y % 2 == 0) body.Set(x, y, kWindowMid);
        }
    return body;
}

Canvas StatusStrip() {
    Canvas strip(640, 20);
    strip.VerticalRamp(0, 0, 640, 20, {Shade(Ramp::Night, 5), Shade(Ramp::Night, 4), Shade(Ramp::Night, 3),
                                         Shade(Ramp::Night, 2), Shade(Ramp::Night, 1)});
    strip.Fill(0, 0, 640, 1, Shade(Ramp::Night, 9));
    strip.Fill(0, 19, 640, 1, kInk);
    return strip;
}

// A gauge frame of 50 x 16 and its bars.
void Gauges(Canvas& a) {
    for (const int x : {0, 64}) {
        a.Fill(x, 128, 50, 16, kInk);
        a.Fill(x + 1, 129, 48, 14, kShadow);
        a.Fill(x + 1, 129, 48, 1, kSlate);
    }
    const auto bar = [&](int x, int y, std::uint8_t light, std::uint8_t mid, std::uint8_t dark) {
        a.Fill(x, y, 50, 16, mid);
        a.Fill(x, y, 50, 3, light);
        a.Fill(x, y + 12, 50, 4, dark);
    };
    bar(0, 144, Shade(Ramp::Red, 12), kHpBar, kHpDark);           // HP
    bar(0, 160, Shade(Ramp::Yellow, 13), kAlarmCycle, kHpDark);   // HP running low
    bar(64, 144, Shade(Ramp::Sky, 13), kSpBar, kSpDark);           // SP
    bar(64, 160, Shade(Ramp::Sky, 10), Shade(Ramp::Sky, 6), kSpDark);
    // What a change leaves behind for a moment: a loss flashes white, a gain green.
    a.Fill(0, 176, 128, 16, kWhite);
    a.Fill(0, 192, 128, 16, kGain);
}

Canvas Accessory(const SpriteBook& book) {
    Canvas a(128, 208);
    a.Draw(book.Get("cursor.big"), 0, 0, 2);
    a.Draw(book.Get("cursor.small"), 64, 0);
    a.Draw(book.Get("cursor.small2"), 80, 0);
    a.Draw(book.Get("star.0"), 96, 0, 2);
    // Status icons: total score, stage score, HP, SP, lives; then the life
    // icon of the world map.
    const char* icons[] = {"coin.0", "gem.0", "heart.0", "shot.magic1", "oneup.0"};
    for (int i = 0; i < 5; ++i) a.Draw(book.Get(icons[i]), 16 * i, 32);
    a.Draw(book.Get("oneup.0"), 0, 48);
    // The world map's marker, two steps in each direction.
    a.Draw(book.Get("map.down0"), 0, 64, 2);
    a.Draw(book.Get("map.down1"), 32, 64, 2);
    a.Draw(book.Get("map.up0"), 64, 64, 2);
    a.Draw(book.Get("map.up1"), 96, 64, 2);
    a.Draw(book.Get("hero.walk0").Mirrored(), 0, 96, 2);
    a.Draw(book.Get("hero.walk1").Mirrored(), 32, 96, 2);
    a.Draw(book.Get("hero.walk0"), 64, 96, 2);
    a.Draw(book.Get("hero.walk1"), 96, 96, 2);
    Gauges(a);
    return a;
}

// Symbol.bmp: the letters a to z as pictures, 16 x 16 each.
Canvas Symbols() {
    Canvas symbols(416, 16);
    Lettering style;
    style.scale = 2;
    style.fill = {kWhite, kWhite, kPaper, kPaper, kSilver, kSilver, kGrey};
    style.outline = kInk;
    for (int k = 0; k < 26; ++k) {
        const char letter[2] = {static_cast<char>('A' + k), 0};
        DrawTextCentred(symbols, 16 * k + 8, 1, letter, style);
    }
    return symbols;
}

std::vector<std::uint8_t> RampFill(Ramp ramp, int from, int to) {
    std::vector<std::uint8_t> fill;
    for (int i = 0; i < 7; ++i) fill.push_back(Shade(ramp, from + (to - from) * i / 6));
    return fill;
}

// Word.bmp: the banners of play and two rows of 32 x 32 digits.
Canvas Words() {
    Canvas words(320, 192);
    Lettering banner;
    banner.scale = 3;
    banner.scaleY = 4;
    banner.outline = kInk;
    banner.shadow = kTextShadow;
    banner.fill = RampFill(Ramp::Yellow, 14, 7);
    DrawTextCentred(words, 64, 2, "STAGE", banner);
    banner.fill = RampFill(Ramp::Teal, 14, 7);
    DrawTextCentred(words, 64, 34, "REPLAY", banner);
    banner.fill = {kRainbowCycle, static_cast<std::uint8_t>(kRainbowCycle + 1), static_cast<std::uint8_t>(kRainbowCycle + 2),
                   static_cast<std::uint8_t>(kRainbowCycle + 3), kRainbowCycle, static_cast<std::uint8_t>(kRainbowCycle + 1),
                   static_cast<std::uint8_t>(kRainbowCycle + 2)};
    DrawTextCentred(words, 64, 66, "CLEAR!", banner);
    banner.scale = 2;
    banner.fill = RampFill(Ramp::Red, 13, 6);
    DrawTextCentred(words, 72, 98, "GAME OVER", banner);
    Lettering digits;
    digits.scale = 4;
    digits.outline = kInk;
    digits.shadow = kTextShadow;
    for (int d = 0; d < 10; ++d) {
        const char text[2] = {static_cast<char>('0' + d), 0};
        digits.fill = RampFill(Ramp::Yellow, 14, 8);
        DrawTextCentred(words, 32 * d + 16, 129, text, digits);
        digits.fill = {kWhite, kWhite, kPaper, kPaper, kSilver, kSilver, kGrey};
        DrawTextCentred(words, 32 * d + 16, 161, text, digits);
    }
    return words;
}

Canvas Debug() {
    Canvas debug(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) debug.Set(x, y, (x / 8 + y / 8) % 2 ? Shade(Ramp::Stone, 12) : Shade(Ramp::Stone, 6));
    Lettering style;
    style.scale = 2;
    style.fill = {kScarlet};
    style.outline = kWhite;
    DrawTextCentred(debug, 32, 9, "DEBUG", style);
    return debug;
}

}  // namespace

bool WriteInterfaceBitmaps(const SpriteBook& book) {
    bool ok = WriteBmp("bmp\\Window.bmp", WindowBody());
    ok = WriteBmp("bmp\\StatusWindow.bmp", StatusStrip()) && ok;
    ok = WriteBmp("bmp\\Accessory.bmp", Accessory(book)) && ok;
    ok = WriteBmp("bmp\\Symbol.bmp", Symbols()) && ok;
    ok = WriteBmp("bmp\\Word.bmp", Words()) && ok;
    return WriteBmp("bmp\\Debug.bmp", Debug()) && ok;
}

}  // namespace sample
