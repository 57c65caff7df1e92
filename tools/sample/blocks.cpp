// Block.bmp: 32 x 32 cells, fifteen to a column; cell n lies at
// ((n / 15) x 32, (n % 15) x 32). Cell 0 stays empty (no block). Every block
// is painted by code from the palette's ramps, with a little noise so that
// the ground does not look printed.
#include <functional>

#include "sample/art.h"
#include "sample/catalogue.h"
#include "sample/canvas.h"
#include "sample/palette.h"
#include "sample/scenery.h"

namespace sample {

namespace {

using Painter = std::function<void(Canvas&)>;

// Paints rows fromRow to 31 and leaves those above alone, which is how GrassTop keeps room for its
// turf. Halving x and y for Speckle makes grains of 2 x 2 pixels. fromRow must stay below 28,
// because the pebbles take their row modulo 28 - fromRow.
void Dirt(Canvas& t, int fromRow, int seed) {
    for (int y = fromRow; y < 32; ++y)
        for (int x = 0; x < 32; ++x) t.Set(x, y, Speckle(Ramp::Earth, 6, x / 2, y / 2, seed));
    // A few pebbles.
    for (int i = 0; i < 4; ++i) {
        const int px = 2 + static_cast<int>(Noise(i, seed, 7) % 26);
        // The largest result is fromRow + 2 + (27 - fromRow) = 29, so a pebble's three rows end on
        // row 31 at the latest.
        const int py = fromRow + 2 + static_cast<int>(Noise(seed, i, 9) % static_cast<std::uint32_t>(28 - fromRow));
        t.Fill(px, py, 3, 2, Shade(Ramp::Earth, 10));
        t.Fill(px + 1, py + 2, 2, 1, Shade(Ramp::Earth, 3));
    }
}

// Dirt comes first, since the turf's shadow on row depth + 1 is laid over it. Depth runs from 7 to
// 9 by column; at 7 the dark edge takes row 7 and the dirt starts on row 8, so no gap shows
// between them.
void GrassTop(Canvas& t, int seed) {
    Dirt(t, 8, seed);
    for (int x = 0; x < 32; ++x) {
        const int depth = 7 + static_cast<int>(Noise(x, 0, seed) % 3);
        for (int y = 0; y < depth; ++y) t.Set(x, y, Shade(Ramp::Grass, y < 2 ? 12 : y < 5 ? 10 : 8));
        t.Set(x, depth, Shade(Ramp::Grass, 5));
        t.Set(x, depth + 1, Shade(Ramp::Earth, 3));
        if (Noise(x, 1, seed) % 5 == 0) t.Set(x, 0, Shade(Ramp::Grass, 14));
    }
}

// The dark sides are painted after the light ones and so win the top right and bottom left
// corners. The ink frame then covers the outer pixel of each two-pixel edge, leaving one pixel of
// light or dark visible.
void Bevel(Canvas& t, Ramp ramp, int face, int light, int dark) {
    t.Fill(0, 0, 32, 32, Shade(ramp, face));
    t.Fill(0, 0, 32, 2, Shade(ramp, light));
    t.Fill(0, 0, 2, 32, Shade(ramp, light));
    t.Fill(0, 30, 32, 2, Shade(ramp, dark));
    t.Fill(30, 0, 2, 32, Shade(ramp, dark));
    t.Frame(0, 0, 32, 32, kInk);
}

void Bricks(Canvas& t, Ramp ramp, int face, std::uint8_t mortar, int seed) {
    t.Fill(0, 0, 32, 32, mortar);
    for (int row = 0; row < 4; ++row) {
        const int shift = row % 2 == 0 ? 0 : 8;
        // Odd rows are shifted by 8, so the brick of column -1 starts at x = -8 and its right half
        // fills the left end of the row. Canvas::Set drops the pixels that fall outside the tile.
        for (int col = -1; col < 3; ++col) {
            const int x = col * 16 + shift, y = row * 8;
            // Starting at 1 leaves the brick's first row and column in mortar, which makes the
            // joints.
            for (int yy = 1; yy < 8; ++yy)
                for (int xx = 1; xx < 16; ++xx) t.Set(x + xx, y + yy, Speckle(ramp, face, x + xx, y + yy, seed, 1));
            t.Fill(x + 1, y + 1, 15, 1, Shade(ramp, face + 3));
            t.Fill(x + 1, y + 7, 15, 1, Shade(ramp, face - 3));
        }
    }
}

void Bonus(Canvas& t) {
    Bevel(t, Ramp::Orange, 9, 12, 4);
    for (const int c : {3, 28})
        for (const int r : {3, 28}) t.Fill(c, r, 2, 2, Shade(Ramp::Orange, 4));
    // The question mark in the sparkling colours.
    static const char* mark[] = {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##.."};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            if (mark[y][x] == '#') {
                // The shadow reaches only into the cells to the right and below, which are painted
                // later, so it never darkens a part of the mark that is already there.
                t.Fill(10 + 2 * x + 1, 7 + 2 * y + 1, 2, 2, Shade(Ramp::Orange, 3));
                // Cells on one diagonal share an entry: x = 1, y = 0 and x = 0, y = 1 both take
                // kSparkleCycle + 1.
                t.Fill(10 + 2 * x, 7 + 2 * y, 2, 2, static_cast<std::uint8_t>(kSparkleCycle + (x + y) % 4));
            }
}

void Spring(Canvas& t) {
    // Base plate, coil and a red top that the hero lands on.
    t.Fill(2, 26, 28, 6, Shade(Ramp::Stone, 6));
    t.Frame(2, 26, 28, 6, kInk);
    // Turns start on rows 11, 15, 19 and 23 and fill three rows each. The slanted ink line ends on
    // the fourth, y + 3, and so bridges the gap to the next turn or to the plate.
    for (int i = 0; i < 4; ++i) {
        const int y = 11 + i * 4;
        t.Fill(6, y, 20, 2, Shade(Ramp::Stone, 12));
        t.Fill(6, y + 2, 20, 1, Shade(Ramp::Stone, 5));
        t.Line(6, y, 25, y + 3, kInk);
    }
    t.Fill(1, 2, 30, 8, Shade(Ramp::Red, 8));
    t.Fill(1, 2, 30, 2, Shade(Ramp::Red, 12));
    t.Fill(1, 8, 30, 2, Shade(Ramp::Red, 4));
    t.Frame(1, 2, 30, 8, kInk);
}

void Spikes(Canvas& t) {
    t.Fill(0, 24, 32, 8, Shade(Ramp::Stone, 4));
    t.Frame(0, 24, 32, 8, kInk);
    for (int s = 0; s < 4; ++s) {
        const int x0 = s * 8;
        for (int y = 4; y < 24; ++y) {
            // The half width grows by one every five rows: 0 on rows 4 to 8, 3 on rows 19 to 23.
            const int half = (y - 4) * 4 / 20;
            for (int x = 4 - half - 1; x <= 3 + half; ++x)
                t.Set(x0 + x, y, x < 4 ? Shade(Ramp::Stone, 13) : Shade(Ramp::Stone, 8));
            // At half = 3 this is x0 - 1, the same column as the right outline of the spike
            // before, so neighbours share one ink line; for the first spike it falls off the tile.
            t.Set(x0 + 3 - half - 1, y, kInk);
            t.Set(x0 + 4 + half, y, kInk);
        }
        t.Set(x0 + 3, 3, kInk);
        t.Set(x0 + 4, 3, kInk);
    }
}

void Wood(Canvas& t, int seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) t.Set(x, y, Speckle(Ramp::Earth, 9, x / 4, y, seed, 1));
    // Each plank has a light top row and two dark rows at its foot. The planks go downwards
    // because the second one's light row, 10, must cover the last dark row of the first.
    for (const int y : {0, 10, 21}) {
        t.Fill(0, y, 32, 1, Shade(Ramp::Earth, 12));
        t.Fill(0, y + 9, 32, 2, Shade(Ramp::Earth, 4));
    }
    for (const int y : {4, 15, 26}) {
        t.Fill(3, y, 2, 2, Shade(Ramp::Earth, 3));
        t.Fill(27, y, 2, 2, Shade(Ramp::Earth, 3));
    }
    t.Frame(0, 0, 32, 32, kInk);
}

// Both ink ellipses come before both bodies, each body one pixel smaller all round. Finishing one
// puff at a time would leave the second one's outline cutting through the first.
void Cloud(Canvas& t) {
    t.Ellipse(0, 8, 18, 20, kInk);
    t.Ellipse(10, 2, 22, 24, kInk);
    t.Ellipse(1, 9, 16, 18, Shade(Ramp::Night, 15));
    t.Ellipse(11, 3, 20, 22, Shade(Ramp::Night, 15));
    t.Fill(2, 22, 28, 6, Shade(Ramp::Night, 12));
    t.Fill(0, 28, 32, 1, kInk);
    t.Ellipse(14, 6, 8, 6, kWhite);
}

void Liquid(Canvas& t, std::uint8_t cycle, std::uint8_t deep, bool top) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Stripes six pixels wide that lean with y / 2 and jump by 3 every four rows. For x =
            // 10, y = 4 the sum is 10 + 2 + 3 = 15, band 2, so the pixel takes cycle + 2.
            const int band = (x + y / 2 + (y % 8 < 4 ? 0 : 3)) / 6;
            t.Set(x, y, y > 20 ? static_cast<std::uint8_t>(deep + (band + 1) % 4) : static_cast<std::uint8_t>(cycle + band % 4));
        }
    if (top) {
        for (int x = 0; x < 32; ++x) {
            // The crest climbs from 0 to 2 and falls back within 16 pixels, so it is 0 at both x =
            // 0 and x = 31 and the wave runs on into the next tile. Crest 0 clears rows 0 to 3 and
            // puts the surface on row 4.
            const int crest = (x % 16 < 8) ? x % 8 / 3 : 2 - x % 8 / 3;
            for (int y = 0; y < 4 - crest; ++y) t.Set(x, y, kClear);
            t.Set(x, 4 - crest, static_cast<std::uint8_t>(cycle + 3));
        }
    }
}

void Flagpole(Canvas& t) {
    t.Fill(14, 0, 4, 32, Shade(Ramp::Stone, 12));
    t.Fill(17, 0, 1, 32, Shade(Ramp::Stone, 6));
    t.Frame(13, 0, 6, 32, kInk);
}

void CastleFloor(Canvas& t, int seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) t.Set(x, y, Speckle(Ramp::Purple, 5, x / 2, y / 2, seed, 1));
    // A joint is drawn only at the left of each slab; the right side is closed by column 0 of the
    // tile that follows.
    for (const int x : {0, 16}) {
        t.Fill(x, 0, 16, 2, Shade(Ramp::Purple, 9));
        t.Fill(x, 0, 1, 32, Shade(Ramp::Purple, 2));
    }
    t.Fill(0, 15, 32, 1, Shade(Ramp::Purple, 2));
    t.Fill(0, 16, 32, 1, Shade(Ramp::Purple, 8));
}

void Door(Canvas& t) {
    t.Fill(0, 0, 32, 32, Shade(Ramp::Red, 4));
    // Boards of 5 pixels at a step of 7 let two pixels of the dark ground show between them.
    for (int x = 2; x < 30; x += 7) t.Fill(x, 1, 5, 30, Shade(Ramp::Red, 7));
    for (const int y : {5, 24}) {
        t.Fill(0, y, 32, 3, Shade(Ramp::Stone, 9));
        for (int x = 3; x < 32; x += 8) t.Set(x, y + 1, kInk);
    }
    t.Disc(16, 15, 3, Shade(Ramp::Yellow, 11));
    t.Fill(15, 15, 2, 5, kInk);
    t.Frame(0, 0, 32, 32, kInk);
}

void Metal(Canvas& t) {
    Bevel(t, Ramp::Stone, 9, 13, 5);
    for (const int c : {5, 25})
        for (const int r : {5, 25}) {
            t.Disc(c, r, 2, Shade(Ramp::Stone, 13));
            // The dark pixel at the lower right gives the rivet the same light from the upper left
            // as the bevel.
            t.Set(c + 1, r + 1, Shade(Ramp::Stone, 4));
        }
    t.Line(8, 8, 23, 23, Shade(Ramp::Stone, 11));
}

void Ice(Canvas& t) {
    Bevel(t, Ramp::Teal, 12, 15, 8);
    t.Line(5, 20, 14, 6, kWhite);
    t.Line(7, 24, 18, 8, Shade(Ramp::Teal, 14));
    t.Line(20, 26, 26, 16, kWhite);
}

void Crate(Canvas& t) {
    Bevel(t, Ramp::Earth, 8, 11, 4);
    t.Frame(4, 4, 24, 24, Shade(Ramp::Earth, 4));
    // The braces run from 5 to 26, corner to corner inside the frame that covers 4 to 27. The one
    // drawn last lies over the other where they cross.
    t.Line(5, 5, 26, 26, Shade(Ramp::Earth, 5));
    t.Line(5, 6, 25, 26, Shade(Ramp::Earth, 11));
    t.Line(26, 5, 5, 26, Shade(Ramp::Earth, 5));
}

// As in Cloud, all outlines come first so that the three parts merge into one shape.
void Bush(Canvas& t) {
    t.Ellipse(0, 14, 16, 18, kInk);
    t.Ellipse(8, 8, 18, 24, kInk);
    t.Ellipse(18, 14, 14, 18, kInk);
    t.Ellipse(1, 15, 14, 16, Shade(Ramp::Grass, 8));
    t.Ellipse(9, 9, 16, 22, Shade(Ramp::Grass, 9));
    t.Ellipse(19, 15, 12, 16, Shade(Ramp::Grass, 7));
    t.Fill(0, 31, 32, 1, kInk);
    t.Ellipse(12, 11, 6, 5, Shade(Ramp::Grass, 12));
}

void Flowers(Canvas& t) {
    for (int i = 0; i < 4; ++i) {
        const int x = 4 + i * 7, top = 16 + static_cast<int>(Noise(i, 3, 5) % 8);
        // The height is what is left down to row 31: with top = 20 the stem covers rows 23 to 31.
        t.Fill(x + 1, top + 3, 1, 32 - top - 3, Shade(Ramp::Grass, 6));
        const Ramp petals = i % 2 == 0 ? Ramp::Pink : Ramp::Yellow;
        t.Disc(x + 1, top + 1, 2, Shade(petals, 11));
        t.Set(x + 1, top + 1, Shade(Ramp::Orange, 10));
    }
    // About one column in three gets a blade. It starts on rows 28 to 30 and may run past row 31,
    // where the canvas cuts it.
    for (int x = 0; x < 32; ++x)
        if (Noise(x, 9, 2) % 3 == 0) t.Fill(x, 28 + static_cast<int>(Noise(x, 1, 1) % 3), 1, 4, Shade(Ramp::Grass, 9));
}

// No ink is drawn along the top and bottom, so trunks stacked on each other join without a line.
// Dividing y by 3 stretches the bark grain downwards.
void Trunk(Canvas& t, int seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 8; x < 24; ++x) t.Set(x, y, Speckle(Ramp::Earth, x < 12 ? 8 : x > 19 ? 4 : 6, x, y / 3, seed, 1));
    t.Fill(7, 0, 1, 32, kInk);
    t.Fill(24, 0, 1, 32, kInk);
}

void Leaves(Canvas& t, int seed) {
    t.Ellipse(0, 0, 32, 32, kInk);
    t.Ellipse(1, 1, 30, 30, Shade(Ramp::Grass, 6));
    // About a quarter of the 3 x 3 clumps turn lighter; the test for ink keeps the rim whole.
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x)
            if (t.At(x, y) != kInk && Noise(x / 3, y / 3, seed) % 4 == 0) t.Set(x, y, Shade(Ramp::Grass, 9));
    t.Ellipse(6, 4, 10, 8, Shade(Ramp::Grass, 11));
}

void Rock(Canvas& t, bool moss, int seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) t.Set(x, y, Speckle(Ramp::Earth, 4, x / 3, y / 3, seed));
    for (int i = 0; i < 3; ++i) {
        const int x = static_cast<int>(Noise(i, 2, seed) % 22) + 2, y = static_cast<int>(Noise(2, i, seed) % 20) + 8;
        t.Line(x, y, x + 6, y + 2, Shade(Ramp::Earth, 2));
        t.Line(x, y - 1, x + 6, y + 1, Shade(Ramp::Earth, 7));
    }
    // Moss and its edge reach row 6 at most, while the cracks start on row 7 or lower, so the moss
    // never hides one.
    if (moss)
        for (int x = 0; x < 32; ++x) {
            const int depth = 3 + static_cast<int>(Noise(x, 5, seed) % 4);
            for (int y = 0; y < depth; ++y) t.Set(x, y, Shade(Ramp::Teal, y == 0 ? 11 : 8));
            t.Set(x, depth, Shade(Ramp::Teal, 4));
        }
}

void Pillar(Canvas& t) {
    t.Fill(6, 0, 20, 32, Shade(Ramp::Stone, 9));
    t.Fill(6, 0, 4, 32, Shade(Ramp::Stone, 12));
    t.Fill(21, 0, 5, 32, Shade(Ramp::Stone, 6));
    for (int x = 11; x < 21; x += 4) t.Fill(x, 0, 1, 32, Shade(Ramp::Stone, 7));
    t.Fill(5, 0, 1, 32, kInk);
    t.Fill(26, 0, 1, 32, kInk);
}

// The pane repeats the ink arch one pixel smaller on every side, which leaves the frame. The bars
// must follow the pane or it would cover them.
void Window(Canvas& t) {
    Bricks(t, Ramp::Purple, 5, Shade(Ramp::Purple, 2), 15);
    t.Fill(9, 6, 14, 24, kInk);
    t.Ellipse(9, 2, 14, 10, kInk);
    t.Fill(10, 7, 12, 22, Shade(Ramp::Night, 4));
    t.Ellipse(10, 3, 12, 8, Shade(Ramp::Night, 4));
    t.Fill(15, 3, 2, 26, kInk);
    t.Fill(10, 15, 12, 2, kInk);
    t.Set(12, 9, kSparkleCycle);
    t.Set(19, 20, static_cast<std::uint8_t>(kSparkleCycle + 2));
}

void Torch(Canvas& t) {
    t.Fill(13, 14, 6, 14, Shade(Ramp::Earth, 6));
    t.Frame(13, 14, 6, 14, kInk);
    t.Fill(10, 12, 12, 3, Shade(Ramp::Stone, 8));
    t.Frame(10, 12, 12, 3, kInk);
    // The flame is built from the outside in, each ellipse smaller than the last.
    t.Ellipse(10, 0, 12, 13, kInk);
    t.Ellipse(11, 1, 10, 11, static_cast<std::uint8_t>(kLavaCycle + 1));
    t.Ellipse(13, 4, 6, 7, static_cast<std::uint8_t>(kLavaCycle + 3));
    t.Ellipse(14, 6, 4, 4, kWhite);
}

// Bevel and corner squares lie where Bonus has them, so the two blocks differ in colour and in the
// mark alone.
void Used(Canvas& t) {
    Bevel(t, Ramp::Earth, 6, 8, 3);
    for (const int c : {3, 28})
        for (const int r : {3, 28}) t.Fill(c, r, 2, 2, Shade(Ramp::Earth, 3));
}

// Pickets 16 pixels apart keep the same spacing across the tile's side. Their corners are cleared
// after the frame, and the rail comes last to pass in front.
void Fence(Canvas& t) {
    for (const int x : {3, 19}) {
        t.Fill(x, 8, 10, 24, Shade(Ramp::Earth, 11));
        t.Fill(x + 7, 8, 3, 24, Shade(Ramp::Earth, 7));
        t.Frame(x, 8, 10, 24, kInk);
        t.Set(x, 8, kClear);
        t.Set(x + 9, 8, kClear);
    }
    t.Fill(0, 14, 32, 4, Shade(Ramp::Earth, 9));
    t.Frame(0, 14, 32, 4, kInk);
}

void Banner(Canvas& t) {
    t.Fill(2, 0, 28, 3, Shade(Ramp::Yellow, 9));
    t.Frame(2, 0, 28, 3, kInk);
    for (int y = 3; y < 32; ++y) {
        // From row 25 the sides draw in by one pixel every two rows while columns 13 to 18 stay
        // clear, which splits the cloth into two tails.
        const int inset = y > 24 ? (y - 24) : 0;
        for (int x = 5 + inset / 2; x < 27 - inset / 2; ++x) t.Set(x, y, y > 24 && x > 12 && x < 19 ? kClear : Shade(Ramp::Red, x < 9 ? 10 : 7));
    }
    t.Disc(16, 13, 5, Shade(Ramp::Yellow, 12));
    t.Disc(16, 13, 2, Shade(Ramp::Red, 7));
}

// Links are 9 rows high at a step of 8, so each shares a row with the next. The last one's row 32
// is cut off, and row 0 of a chain tile below takes its place.
void Chain(Canvas& t) {
    for (int y = 0; y < 32; y += 8) {
        t.Frame(13, y, 6, 9, kInk);
        t.Frame(14, y + 1, 4, 7, Shade(Ramp::Stone, 11));
    }
}

}  // namespace

// The number in each pair fixes the cell, so the order of the list is free; a number used twice
// would overwrite its cell.
bool WriteBlockSheet() {
    const std::vector<std::pair<int, Painter>> painters = {
        {1, [](Canvas& t) { GrassTop(t, 1); }},
        {2, [](Canvas& t) { Dirt(t, 0, 2); }},
        {3, [](Canvas& t) { Bricks(t, Ramp::Red, 7, Shade(Ramp::Earth, 11), 3); }},
        {4, [](Canvas& t) {
             Bevel(t, Ramp::Stone, 9, 12, 5);
             t.Line(6, 20, 12, 14, Shade(Ramp::Stone, 6));
             t.Line(20, 8, 24, 12, Shade(Ramp::Stone, 6));
         }},
        {5, Bonus},
        {6, Spring},
        {7, Spikes},
        {8, [](Canvas& t) { Wood(t, 8); }},
        {9, Cloud},
        {10, [](Canvas& t) { Liquid(t, kWaterCycle, kDeepWaterCycle, true); }},
        {11, [](Canvas& t) { Liquid(t, kWaterCycle, kDeepWaterCycle, false); }},
        {12, [](Canvas& t) { Liquid(t, kLavaCycle, kLavaCycle, true); }},
        {13, [](Canvas& t) { Liquid(t, kLavaCycle, kLavaCycle, false); }},
        {14, Flagpole},
        {15, [](Canvas& t) { Bricks(t, Ramp::Purple, 6, Shade(Ramp::Purple, 2), 15); }},
        {16, [](Canvas& t) { CastleFloor(t, 16); }},
        {17, Door},
        {18, Metal},
        {19, Ice},
        {20, Crate},
        {21, Bush},
        {22, Flowers},
        {23, [](Canvas& t) { Trunk(t, 23); }},
        {24, [](Canvas& t) { Leaves(t, 24); }},
        {25, [](Canvas& t) { Rock(t, false, 25); }},
        {26, [](Canvas& t) { Rock(t, true, 26); }},
        {27, Pillar},
        {28, Window},
        {29, Torch},
        {30, [](Canvas& t) {
             GrassTop(t, 30);
             for (int i = 0; i < 3; ++i) {
                 const int x = 5 + i * 10;
                 t.Disc(x, 3, 2, Shade(i == 1 ? Ramp::Yellow : Ramp::Pink, 12));
                 t.Set(x, 3, Shade(Ramp::Orange, 9));
             }
         }},
        {31, Used},
        {32, Fence},
        {33, Banner},
        {34, Chain},
    };
    // Four columns of fifteen hold cells 0 to 59; a higher number would be drawn outside the sheet
    // and lost.
    Canvas sheet(128, 480);
    for (const auto& [image, paint] : painters) {
        // A fresh tile for each painter cuts strokes that run over the side, which on the sheet
        // would spill into the neighbouring cell.
        Canvas tile(32, 32);
        paint(tile);
        // Cell 34 goes to (64, 128): 34 / 15 = 2 and 34 % 15 = 4.
        sheet.Draw(tile, (image / 15) * 32, (image % 15) * 32);
    }
    return WriteBmp("bmp\\Block.bmp", sheet);
}

}  // namespace sample
