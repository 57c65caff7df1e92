// Painting helpers for the large pictures (title, stage backgrounds, world
// map sea): skies, stars, clouds, hills and a castle on the skyline.
#pragma once

#include <cstdint>
#include <vector>

#include "sample/canvas.h"
#include "sample/palette.h"

namespace sample {

// Shade base of the ramp, now and then a little lighter or darker: the grain
// of earth, stone and bricks.
std::uint8_t Speckle(Ramp ramp, int base, int x, int y, int seed, int spread = 2);
// Rows y0..y1 shaded through the listed indices, with an ordered dither at
// the seams so the bands do not show as stripes.
void DitheredSky(Canvas& c, int y0, int y1, const std::vector<std::uint8_t>& bands);
void Stars(Canvas& c, int y0, int y1, int count, int seed);
void CloudPuff(Canvas& c, int x, int y, int w, std::uint8_t light, std::uint8_t shade);
// A range of hills whose tops follow a sum of waves; below the top the
// colour is fill, with a lighter rim.
void Hills(Canvas& c, int base, int height, int seed, std::uint8_t fill, std::uint8_t rim);
void Castle(Canvas& c, int x, int ground, std::uint8_t body, std::uint8_t light);

}  // namespace sample
