/*
 * Paints pieces of landscape onto a canvas in palette indices, pixel by pixel or from filled boxes
 * and ellipses. The functions keep no state between calls; Noise, fed with coordinates or a
 * counter and a seed, decides grain and stars. Later painting covers earlier, so a picture is
 * built from back to front.
 */
#include "sample/scenery.h"

#include <algorithm>
#include <cmath>

namespace sample {

std::uint8_t Speckle(Ramp ramp, int base, int x, int y, int seed, int spread) {
    const int n = static_cast<int>(Noise(x, y, seed) % 16);
    // Of the 16 values, 3 darken by spread, 2 lighten by spread, 3 lighten by one and 8 change
    // nothing. Shade clamps the result: base 1 with spread 2 can give -1, which becomes 0.
    const int offset = n < 3 ? -spread : n > 13 ? spread : n > 10 ? 1 : 0;
    return Shade(ramp, base + offset);
}

void DitheredSky(Canvas& c, int y0, int y1, const std::vector<std::uint8_t>& bands) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int n = static_cast<int>(bands.size());
    for (int y = y0; y < y1; ++y) {
        // Position along the bands in sixteenths.
        const int pos = (y - y0) * (n - 1) * 16 / std::max(1, y1 - y0 - 1);
        const int band = pos / 16, frac = pos % 16;
        for (int x = 0; x < c.Width(); ++x) {
            // With 3 bands over 101 rows, row 25 has pos 8: band 0, frac 8, so the 8 of 16 cells
            // with a threshold below 8 take band 1. The last row is purely the last band. bands
            // must not be empty.
            const int pick = frac > kBayer[y & 3][x & 3] && band + 1 < n ? band + 1 : band;
            c.Set(x, y, bands[static_cast<std::size_t>(pick)]);
        }
    }
}

void Stars(Canvas& c, int y0, int y1, int count, int seed) {
    for (int i = 0; i < count; ++i) {
        // Dividing by 256 counts on Noise giving 0 to 255.
        const int x = static_cast<int>(Noise(i, seed, 1) * c.Width() / 256);
        const int y = y0 + static_cast<int>(Noise(seed, i, 2) * static_cast<std::uint32_t>(y1 - y0) / 256);
        const std::uint32_t kind = Noise(i, i, seed) % 10;
        if (kind < 6) {
            c.Set(x, y, kind < 3 ? kSilver : kWhite);
        } else {
            // A twinkling star in the sparkle colours.
            const std::uint8_t glint = static_cast<std::uint8_t>(kSparkleCycle + kind % 4);
            c.Set(x, y, glint);
            c.Set(x - 1, y, kSilver);
            c.Set(x + 1, y, kSilver);
            c.Set(x, y - 1, kSilver);
            c.Set(x, y + 1, kSilver);
        }
    }
}

void CloudPuff(Canvas& c, int x, int y, int w, std::uint8_t light, std::uint8_t shade) {
    const int h = w / 3;
    // All the shade goes down before the light, which sits higher and leaves a darker underside.
    // Below a w of 15 an inner ellipse would have no height left.
    c.Ellipse(x, y + h / 3, w / 2, h, shade);
    c.Ellipse(x + w / 4, y, w / 2, h + h / 3, shade);
    c.Ellipse(x + w / 2, y + h / 4, w / 2, h, shade);
    c.Ellipse(x + 2, y + h / 3 - 2, w / 2 - 4, h - 2, light);
    c.Ellipse(x + w / 4 + 2, y - 2, w / 2 - 4, h + h / 3 - 4, light);
    c.Ellipse(x + w / 2 + 2, y + h / 4 - 2, w / 2 - 4, h - 4, light);
}

void Hills(Canvas& c, int base, int height, int seed, std::uint8_t fill, std::uint8_t rim) {
    for (int x = 0; x < c.Width(); ++x) {
        // Waves whose periods divide the width, so that a background tiles.
        const double t = 2 * 3.14159265358979 * x / c.Width();
        const double wave = 0.55 * std::sin(t * 2 + seed) + 0.3 * std::sin(t * 5 + seed * 2.1) + 0.15 * std::sin(t * 11 + seed * 0.7);
        // The weights add up to 1, so top stays between base - height and base.
        const int top = base - static_cast<int>((wave + 1) * 0.5 * height);
        for (int y = top; y < c.Height(); ++y) c.Set(x, y, y < top + 2 ? rim : fill);
    }
}

void Castle(Canvas& c, int x, int ground, std::uint8_t body, std::uint8_t light) {
    // The roof loop below repeats the heights 90 and 110, which must follow those of the two tall
    // towers.
    const auto tower = [&](int tx, int w, int h) {
        c.Fill(tx, ground - h, w, h, body);
        for (int bx = tx; bx < tx + w; bx += 6) c.Fill(bx, ground - h - 5, 4, 5, body);
        c.Fill(tx + w / 2 - 2, ground - h + 10, 4, 7, light);
    };
    tower(x, 30, 90);
    tower(x + 30, 50, 60);
    tower(x + 80, 30, 110);
    tower(x + 110, 40, 70);
    // Pointed roofs on the tall towers.
    for (const auto& [tx, h] : {std::pair{x, 90}, std::pair{x + 80, 110}})
        for (int r = 0; r < 24; ++r) c.Fill(tx + 15 - r * 15 / 24, ground - h - 29 + r, 2 * (r * 15 / 24) + 1, 1, body);
    c.Fill(x + 60, ground - 24, 12, 24, light);
    c.Ellipse(x + 60, ground - 30, 12, 12, light);
}

}  // namespace sample
