// Title.bmp (640 x 480, drawn opaque under the menu) and GameMode.bmp, the
// title menu as pictures: one 32-pixel row per entry kind (new game,
// continue, challenge, free play, replay, options, quit), 256 pixels wide,
// on the transparent colour. The menu covers the lower half of the screen
// from y 240, so the picture keeps its lettering above that.
#include "sample/art.h"
#include "sample/palette.h"
#include "sample/pixel_font.h"
#include "sample/scenery.h"

namespace sample {

namespace {

Canvas TitlePicture(const SpriteBook& book) {
    Canvas title(640, 480);
    DitheredSky(title, 0, 330, {Shade(Ramp::Night, 0), Shade(Ramp::Night, 1), Shade(Ramp::Night, 2), Shade(Ramp::Purple, 3),
                                Shade(Ramp::Purple, 5), Shade(Ramp::Pink, 6), Shade(Ramp::Orange, 8)});
    Stars(title, 0, 260, 140, 7);
    // The moon.
    title.Disc(540, 70, 28, Shade(Ramp::Yellow, 14));
    title.Disc(552, 62, 24, Shade(Ramp::Night, 1));
    Hills(title, 330, 70, 3, Shade(Ramp::Purple, 2), Shade(Ramp::Purple, 4));
    Castle(title, 440, 300, Shade(Ramp::Purple, 1), kSparkleCycle);
    Hills(title, 400, 60, 5, Shade(Ramp::Night, 1), Shade(Ramp::Night, 3));
    DitheredSky(title, 400, 480, {Shade(Ramp::Night, 1), Shade(Ramp::Night, 0)});

    // The name of the game in big gold letters, the hero leaping beside it.
    Lettering logo;
    logo.scale = 7;
    logo.scaleY = 8;
    logo.spacing = 1;
    logo.outline = kInk;
    logo.shadow = Shade(Ramp::Purple, 2);
    logo.fill = {Shade(Ramp::Yellow, 15), Shade(Ramp::Yellow, 13), Shade(Ramp::Yellow, 11), Shade(Ramp::Orange, 10),
                 Shade(Ramp::Orange, 9), Shade(Ramp::Orange, 8), Shade(Ramp::Red, 7)};
    DrawTextCentred(title, 320, 40, "STAR", logo);
    DrawTextCentred(title, 320, 112, "HOPPER", logo);
    Canvas hero = book.Get("hero.jump").Mirrored();
    title.Draw(hero, 56, 108, 5);
    title.Draw(book.Get("star.0"), 132, 60, 3);
    title.Draw(book.Get("star.0"), 560, 170, 2);

    Lettering small;
    small.scale = 2;
    small.outline = kInk;
    small.fill = {kSilver};
    DrawTextCentred(title, 320, 200, "A QUORVEL SAMPLE GAME", small);
    return title;
}

Canvas MenuPictures() {
    Canvas menu(256, 224);
    const char* entries[] = {"NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTIONS", "QUIT"};
    Lettering style;
    style.scale = 3;
    style.outline = kInk;
    style.shadow = kTextShadow;
    style.fill = {kWhite, kWhite, Shade(Ramp::Yellow, 14), Shade(Ramp::Yellow, 12), Shade(Ramp::Yellow, 11),
                  Shade(Ramp::Orange, 10), Shade(Ramp::Orange, 9)};
    for (int i = 0; i < 7; ++i) DrawText(menu, 8, 32 * i + 5, entries[i], style);
    return menu;
}

}  // namespace

bool WriteTitleBitmaps(const SpriteBook& book) {
    const bool ok = WriteBmp("bmp\\Title.bmp", TitlePicture(book));
    return WriteBmp("bmp\\GameMode.bmp", MenuPictures()) && ok;
}

}  // namespace sample
