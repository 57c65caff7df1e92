// The world map's pictures:
//   WorldMapChip.bmp  160 x 64, the ten cell kinds, five to a row: 0 sea
//                     (transparent: the sea of the back picture shows),
//                     1 mountains, 2 forest, 3 rocks, 4 reef; then the free
//                     kinds 5 path, 6 sand, 7 bridge, 8 meadow, 9 castle yard
//   WorldEvent.bmp    64 x 160, one row per point icon: the stage not yet
//                     cleared at x 0, cleared at x 32 (flag, cave, castle);
//                     then the gate shut and the gate open, the same in both
//                     cells (a gate has no stage of its own)
//   WorldBack.bmp     640 x 480, the sea under the map
#include <algorithm>
#include <tuple>

#include "sample/art.h"
#include "sample/palette.h"
#include "sample/scenery.h"

namespace sample {

namespace {

void Meadow(Canvas& t, int seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t n = Noise(x / 2, y / 2, seed) % 16;
            t.Set(x, y, Shade(Ramp::Grass, n < 2 ? 7 : n > 13 ? 10 : 8));
        }
}

void Path(Canvas& t, Ramp ramp, int shade, int seed) {
    Meadow(t, seed);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            if (edge >= 3 || Noise(x, y, seed + 1) % 4 < static_cast<std::uint32_t>(edge))
                t.Set(x, y, Speckle(ramp, shade, x, y, seed));
        }
}

Canvas Chips() {
    Canvas chips(160, 64);
    const auto cell = [&](int n) { return std::pair{(n % 5) * 32, (n / 5) * 32}; };
    // 1 mountains.
    {
        Canvas t(32, 32);
        Meadow(t, 1);
        for (int i = 0; i < 2; ++i) {
            const int cx = 10 + i * 12, top = 4 + i * 6, h = 26 - i * 6;
            for (int y = 0; y < h; ++y) {
                const int half = y * 11 / h;
                for (int x = -half; x <= half; ++x)
                    t.Set(cx + x, top + y, y < 5 ? kWhite : x < 0 ? Shade(Ramp::Stone, 10) : Shade(Ramp::Stone, 6));
                t.Set(cx - half - 1, top + y, kInk);
                t.Set(cx + half + 1, top + y, kInk);
            }
        }
        const auto [x, y] = cell(1);
        chips.Draw(t, x, y, 1, false);
    }
    // 2 forest.
    {
        Canvas t(32, 32);
        Meadow(t, 2);
        for (const auto& [tx, ty] : {std::pair{3, 4}, std::pair{16, 2}, std::pair{9, 15}, std::pair{20, 16}}) {
            t.Ellipse(tx - 1, ty - 1, 13, 13, kInk);
            t.Ellipse(tx, ty, 11, 11, Shade(Ramp::Grass, 5));
            t.Ellipse(tx + 2, ty + 1, 5, 4, Shade(Ramp::Grass, 9));
            t.Fill(tx + 5, ty + 11, 2, 3, Shade(Ramp::Earth, 4));
        }
        const auto [x, y] = cell(2);
        chips.Draw(t, x, y, 1, false);
    }
    // 3 rocks.
    {
        Canvas t(32, 32);
        Meadow(t, 3);
        for (const auto& [rx, ry, r] : {std::tuple{9, 10, 7}, std::tuple{21, 20, 8}, std::tuple{8, 24, 5}}) {
            t.Disc(rx, ry, r + 1, kInk);
            t.Disc(rx, ry, r, Shade(Ramp::Stone, 8));
            t.Disc(rx - r / 3, ry - r / 3, r / 2, Shade(Ramp::Stone, 12));
        }
        const auto [x, y] = cell(3);
        chips.Draw(t, x, y, 1, false);
    }
    // 4 reef: the sea breaking on rocks.
    {
        Canvas t(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) t.Set(x, y, static_cast<std::uint8_t>(kWaterCycle + (x / 4 + y / 8) % 4));
        for (const auto& [rx, ry] : {std::pair{8, 9}, std::pair{22, 21}}) {
            t.Disc(rx, ry, 6, kWhite);
            t.Disc(rx, ry, 4, Shade(Ramp::Stone, 7));
        }
        const auto [x, y] = cell(4);
        chips.Draw(t, x, y, 1, false);
    }
    // 5 path, 6 sand, 8 meadow.
    {
        Canvas path(32, 32), sand(32, 32), meadow(32, 32);
        Path(path, Ramp::Earth, 9, 5);
        Path(sand, Ramp::Yellow, 11, 6);
        Meadow(meadow, 8);
        for (int i = 0; i < 5; ++i) {
            const int fx = 3 + static_cast<int>(Noise(i, 1, 8) % 26), fy = 3 + static_cast<int>(Noise(1, i, 8) % 26);
            meadow.Set(fx, fy, Shade(i % 2 ? Ramp::Pink : Ramp::Yellow, 12));
        }
        chips.Draw(path, cell(5).first, cell(5).second, 1, false);
        chips.Draw(sand, cell(6).first, cell(6).second, 1, false);
        chips.Draw(meadow, cell(8).first, cell(8).second, 1, false);
    }
    // 7 bridge over the sea.
    {
        Canvas t(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) t.Set(x, y, static_cast<std::uint8_t>(kWaterCycle + (x / 4 + y / 8) % 4));
        for (int x = 0; x < 32; x += 4) {
            t.Fill(x, 4, 4, 24, Shade(Ramp::Earth, x % 8 ? 8 : 10));
            t.Fill(x + 3, 4, 1, 24, Shade(Ramp::Earth, 4));
        }
        t.Fill(0, 3, 32, 2, kInk);
        t.Fill(0, 27, 32, 2, kInk);
        chips.Draw(t, cell(7).first, cell(7).second, 1, false);
    }
    // 9 castle yard.
    {
        Canvas t(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                t.Set(x, y, (x % 16 == 0 || y % 16 == 0) ? Shade(Ramp::Purple, 3) : Speckle(Ramp::Purple, 7, x, y, 9));
        chips.Draw(t, cell(9).first, cell(9).second, 1, false);
    }
    return chips;
}

// Rows 3 and 4: the gate, two wooden posts with a shut barrier between
// them, and the same posts with the barrier swung open.
void Gates(Canvas& events) {
    for (const int x : {0, 32}) {
        for (const int row : {3, 4}) {
            const int y = 32 * row;
            for (const int px : {x + 4, x + 24}) {
                events.Fill(px, y + 6, 4, 24, kInk);
                events.Fill(px + 1, y + 7, 2, 22, Shade(Ramp::Earth, 9));
            }
        }
        // Shut: two red and white bars across.
        for (const int by : {96 + 12, 96 + 20}) {
            events.Fill(x + 8, by, 16, 4, kInk);
            for (int i = 0; i < 4; ++i) events.Fill(x + 8 + 4 * i, by + 1, 4, 2, i % 2 ? kWhite : Shade(Ramp::Red, 9));
        }
        // Open: the bars hang down beside the left post.
        for (const int bx : {x + 9, x + 13}) {
            events.Fill(bx, 128 + 12, 3, 14, kInk);
            events.Fill(bx + 1, 128 + 13, 1, 12, Shade(Ramp::Red, 9));
        }
    }
}

Canvas Events() {
    Canvas events(64, 160);
    // Row 0: a red flag on a mound; cleared, a gold star.
    const auto mound = [&](int x, int y) {
        events.Ellipse(x + 4, y + 20, 24, 12, kInk);
        events.Ellipse(x + 5, y + 21, 22, 10, Shade(Ramp::Earth, 8));
    };
    mound(0, 0);
    events.Fill(13, 2, 2, 22, kInk);
    for (int r = 0; r < 10; ++r) events.Fill(15, 3 + r, 12 - r, 1, Shade(Ramp::Red, 9));
    mound(32, 0);
    for (int r = 0; r < 12; ++r) {
        const int half = r < 6 ? r : 12 - r;
        events.Fill(48 - half - 4, 4 + r, 2 * half + 8, 1, static_cast<std::uint8_t>(kSparkleCycle + r % 4));
    }
    // Row 1: a cave in the valley; cleared, with a torch lit.
    for (const int x : {0, 32}) {
        events.Ellipse(x + 2, 36, 28, 30, kInk);
        events.Ellipse(x + 3, 37, 26, 28, Shade(Ramp::Earth, 6));
        events.Ellipse(x + 9, 46, 14, 18, kInk);
        events.Fill(x + 2, 60, 28, 4, Shade(Ramp::Earth, 4));
    }
    events.Disc(49, 44, 3, static_cast<std::uint8_t>(kLavaCycle + 2));
    // Row 2: the castle; cleared, its banner gold.
    for (const int x : {0, 32}) {
        events.Fill(x + 4, 74, 24, 20, Shade(Ramp::Purple, 5));
        for (int bx = x + 4; bx < x + 28; bx += 6) events.Fill(bx, 70, 4, 4, Shade(Ramp::Purple, 5));
        events.Fill(x + 13, 84, 6, 10, kInk);
        events.Frame(x + 4, 74, 24, 20, kInk);
        events.Fill(x + 15, 62, 2, 10, kInk);
        events.Fill(x + 17, 62, 8, 5, x == 0 ? Shade(Ramp::Red, 9) : Shade(Ramp::Yellow, 12));
    }
    Gates(events);
    return events;
}

Canvas Sea() {
    Canvas sea(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int wave = (x + (y / 6 % 2) * 8) / 16 + y / 12;
            sea.Set(x, y, static_cast<std::uint8_t>((y / 6) % 3 == 0 ? kWaterCycle + wave % 4 : kDeepWaterCycle + wave % 4));
        }
    return sea;
}

}  // namespace

bool WriteWorldBitmaps(const SpriteBook&) {
    bool ok = WriteBmp("bmp\\WorldMapChip.bmp", Chips());
    ok = WriteBmp("bmp\\WorldEvent.bmp", Events()) && ok;
    return WriteBmp("bmp\\WorldBack.bmp", Sea()) && ok;
}

}  // namespace sample
