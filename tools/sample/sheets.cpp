// The sheets of the things in play, from the text sprites:
//   Character1.bmp  32 x 32 cells, row = character picture, column = pattern
//                   (20 columns; the game mirrors the sheet in 32-pixel cells
//                   for the other facing)
//   Item.bmp        item n at x (n / 15) x 64, y (n % 15) x 32, its two
//                   animation pictures side by side
//   Item_Mini.bmp   the same pictures at 16 x 16, at (n / 15 x 32, n % 15 x 16)
//   Shot.bmp        16 x 16 cells, 8 x 30: shot n's two pictures in columns
//                   2 (n / 30) and 2 (n / 30) + 1 of row n % 30
//   Mark.bmp        32 x 32 marks, mark m at ((m / 15) x 32, (m % 15) x 32)
#include <array>
#include <string>

#include "sample/art.h"
#include "sample/catalogue.h"
#include "sample/palette.h"
#include "sample/pixel_font.h"

namespace sample {

namespace {

struct CastRow {
    int image;
    int scale;  // 2 for the 16 x 16 sprites, 1 for the full-size ones
    std::array<const char*, 8> patterns;
};

const CastRow kCastRows[] = {
    {kHeroImage, 2, {"hero.stand0", "hero.stand1", "hero.walk0", "hero.walk1", "hero.jump", "hero.fall", "hero.shoot", "hero.hurt"}},
    {kSlimeImage, 2, {"slime.stand0", "slime.stand1", "slime.stand0", "slime.stand1", "slime.stand1", "slime.stand0", "slime.stand1", "slime.hurt"}},
    {kBatImage, 2, {"bat.up", "bat.mid", "bat.down", "bat.mid", "bat.up", "bat.mid", "bat.down", "bat.mid"}},
    {kTurretImage, 2, {"turret.stand0", "turret.stand1", "turret.stand0", "turret.stand1", "turret.stand0", "turret.stand0", "turret.fire", "turret.stand1"}},
    {kLiftImage, 2, {"lift.stand0", "lift.stand1", "lift.stand0", "lift.stand1", "lift.stand0", "lift.stand1", "lift.stand0", "lift.stand1"}},
    {kBossImage, 1, {"boss.stand0", "boss.stand1", "boss.stand1", "boss.stand0", "boss.jump", "boss.jump", "boss.roar", "boss.hurt"}},
    {kSignImage, 2, {"sign.stand0", "sign.stand1", "sign.stand0", "sign.stand1", "sign.stand0", "sign.stand1", "sign.stand0", "sign.stand1"}},
    {kSwitchImage, 2, {"switch.off", "switch.on", "switch.off", "switch.on", "switch.off", "switch.on", "switch.on", "switch.off"}},
    {kFrogImage, 2, {"frog.stand0", "frog.stand0", "frog.crouch", "frog.jump", "frog.jump", "frog.jump", "frog.crouch", "frog.crouch"}},
    {kSpikeImage, 2, {"spike.stand0", "spike.stand1", "spike.stand0", "spike.stand1", "spike.stand0", "spike.stand1", "spike.stand0", "spike.stand1"}},
    {kGhostImage, 2, {"ghost.stand0", "ghost.stand1", "ghost.stand0", "ghost.stand1", "ghost.stand0", "ghost.stand1", "ghost.stand0", "ghost.stand1"}},
    {kFairyImage, 2, {"fairy.stand0", "fairy.stand1", "fairy.stand0", "fairy.stand1", "fairy.stand0", "fairy.stand1", "fairy.stand0", "fairy.stand1"}},
};

struct ThingPictures {
    int image;
    const char* first;
    const char* second;
};

const ThingPictures kItems[] = {
    {kCoinImage, "coin.0", "coin.1"},   {kGemImage, "gem.0", "gem.1"},    {kHeartImage, "heart.0", "heart.1"},
    {kOneUpImage, "oneup.0", "oneup.1"}, {kStarImage, "star.0", "star.1"}, {kKeyImage, "key.0", "key.1"},
    {kScrollImage, "scroll.0", "scroll.1"}, {kBellImage, "bell.0", "bell.1"},
};

const ThingPictures kShots[] = {
    {kStarShotImage, "shot.star0", "shot.star1"}, {kPelletImage, "shot.pellet0", "shot.pellet1"},
    {kFireImage, "shot.fire0", "shot.fire1"},     {kBubbleImage, "shot.bubble0", "shot.bubble1"},
    {kMagicImage, "shot.magic0", "shot.magic1"},
};

// A speech balloon with a sign in it: the marks shown over characters.
Canvas Balloon(const char* sign, std::uint8_t ink) {
    Canvas mark(32, 32);
    mark.Ellipse(2, 1, 28, 24, kInk);
    mark.Ellipse(3, 2, 26, 22, kWhite);
    mark.Fill(12, 22, 6, 4, kWhite);
    mark.Line(12, 24, 9, 30, kInk);
    mark.Line(17, 24, 10, 30, kInk);
    mark.Fill(11, 24, 6, 2, kWhite);
    Lettering style;
    style.scale = 2;
    style.fill = {ink};
    DrawTextCentred(mark, 16, 6, sign, style);
    return mark;
}

}  // namespace

bool WriteCharacterSheet(const SpriteBook& book) {
    Canvas sheet(640, 480);
    for (const CastRow& row : kCastRows)
        for (int column = 0; column < 20; ++column) {
            // Columns 8 and on repeat the first eight, so that patterns moved
            // by an animation set's offsets still show the character.
            const Canvas& sprite = book.Get(row.patterns[static_cast<std::size_t>(column % 8)]);
            sheet.Draw(sprite, column * 32, row.image * 32, row.scale);
        }
    bool ok = WriteBmp("bmp\\Character1.bmp", sheet);
    // The seven further sheets are empty for now: every character fits on
    // the first. Shipping them keeps the play scene's loading free of misses.
    for (int n = 2; n <= 8; ++n) ok = WriteBmp("bmp\\Character" + std::to_string(n) + ".bmp", Canvas(32, 480)) && ok;
    return ok;
}

bool WriteItemSheets(const SpriteBook& book) {
    Canvas items(128, 480), minis(32, 240), shots(128, 480), marks(256, 480);
    for (const ThingPictures& item : kItems) {
        const int x = (item.image / 15) * 64, y = (item.image % 15) * 32;
        items.Draw(book.Get(item.first), x, y, 2);
        items.Draw(book.Get(item.second), x + 32, y, 2);
        minis.Draw(book.Get(item.first), (item.image / 15) * 32, (item.image % 15) * 16);
    }
    for (const ThingPictures& shot : kShots) {
        const int column = 2 * (shot.image / 30), row = shot.image % 30;
        shots.Draw(book.Get(shot.first), 16 * column, 16 * row);
        shots.Draw(book.Get(shot.second), 16 * (column + 1), 16 * row);
    }
    const std::pair<const char*, std::uint8_t> signs[] = {
        {"", kInk}, {"!", kScarlet}, {"?", kAzure}, {"*", kGold}, {"x", kScarlet}, {"!!", kScarlet},
        {"1", kInk}, {"2", kInk}, {"3", kInk}, {"<", kLeaf}, {">", kLeaf},
    };
    for (std::size_t m = 1; m < std::size(signs); ++m)
        marks.Draw(Balloon(signs[m].first, signs[m].second), static_cast<int>(m / 15) * 32, static_cast<int>(m % 15) * 32);
    bool ok = WriteBmp("bmp\\Item.bmp", items);
    ok = WriteBmp("bmp\\Item_Mini.bmp", minis) && ok;
    ok = WriteBmp("bmp\\Shot.bmp", shots) && ok;
    return WriteBmp("bmp\\Mark.bmp", marks) && ok;
}

}  // namespace sample
