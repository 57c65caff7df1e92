// Box blur and mosaic.
#include "platform/base/log.h"
#include "platform/display/effects.h"
#include "platform/display/fx_pixel_formats.h"

namespace {

using fx::Area;
using fx::Plane;
using fx::Rgb;

// Running totals of the colour components over a group of pixels, with the number of pixels added,
// shared by the blur's boxes and the mosaic's cells. The totals are 64-bit because at 255 per
// pixel a signed 32-bit total would overflow after about 8.4 million pixels.
struct Sum {
    std::int64_t r = 0, g = 0, b = 0, count = 0;
    void Add(const Rgb& c) {
        r += c.r;
        g += c.g;
        b += c.b;
        ++count;
    }
    // Divides by count, so callers must test for a count of 0 first. Fractions are dropped: a
    // total of 500 over 3 pixels gives 166.
    Rgb Average() const {
        return {static_cast<std::int32_t>(r / count), static_cast<std::int32_t>(g / count),
                static_cast<std::int32_t>(b / count)};
    }
};

}  // namespace

// Each pixel drawn becomes the mean of a box of source pixels around it. The box is half-open:
// with radiusX 3, pixel 10 averages columns 7 to 12, six in all. Cost grows with the area times
// the box size, since each box is summed afresh.
bool FxBlur(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            std::int32_t radiusX, std::int32_t radiusY, SurfaceData& source, std::int32_t sourceX,
            std::int32_t sourceY, bool keyed) {
    if (g_nBitCount == 8) {
        ErrLog("8ビットモザイクは不可能！");
        return true;
    }
    // A radius of 0 would make the half-open box empty, so nothing is drawn, and this still counts
    // as success.
    if (radiusX <= 0 || radiusY <= 0) return true;
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    // Neighbours count only inside the source rectangle (and the source surface).
    const std::int64_t left = std::max<std::int64_t>(0, -std::int64_t{sourceX});
    // These bounds are relative to the rectangle, like i and j. With sourceX 90, width 20 and a
    // source 100 wide, right is 10. Widening to 64 bits first keeps the subtraction from
    // overflowing.
    const std::int64_t right = std::min<std::int64_t>(width, from.Width() - std::int64_t{sourceX});
    const std::int64_t top = std::max<std::int64_t>(0, -std::int64_t{sourceY});
    const std::int64_t bottom = std::min<std::int64_t>(height, from.Height() - std::int64_t{sourceY});
    const Area a = fx::Overlap(x, y, width, height, to, sourceX, sourceY, from);
    fx::ForTrueColour([&](auto format) {
        using Pixel = typename decltype(format)::Pixel;
        const Pixel key = static_cast<Pixel>(g_dwColorKey);
        const Plane<Pixel> s{from}, d{to};
        for (std::int64_t j = a.j0; j < a.j1; ++j)
            for (std::int64_t i = a.i0; i < a.i1; ++i) {
                // A transparent centre leaves the destination alone, so the blur does not spread
                // beyond the keyed shape.
                if (keyed && s.At(sourceX + i, sourceY + j) == key) continue;
                Sum sum;
                const std::int64_t j0 = std::max(j - radiusY, top), j1 = std::min(j + radiusY, bottom);
                const std::int64_t i0 = std::max(i - radiusX, left), i1 = std::min(i + radiusX, right);
                for (std::int64_t n = j0; n < j1; ++n)
                    for (std::int64_t m = i0; m < i1; ++m) {
                        const Pixel p = s.At(sourceX + m, sourceY + n);
                        // Transparent neighbours are left out of both total and count, so the key
                        // colour does not bleed into the edges.
                        if (!keyed || p != key) sum.Add(format.Split(p));
                    }
                if (sum.count == 0) continue;
                Pixel& out = d.At(x + i, y + j);
                // The old pixel goes into Join as well, because byte 3 of a 32-bit pixel must be
                // kept.
                out = format.Join(sum.Average(), out);
            }
    });
    return true;
}

bool FxMosaic(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::int32_t cellSize, SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, bool keyed) {
    // The grid below divides by cellSize and steps by it, so it must be positive.
    if (cellSize <= 0) return true;
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    // Only cells that reach into the destination are visited; the grid stays
    // anchored at the rectangle's top-left corner.
    const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t i1 = std::min<std::int64_t>(width, to.Width() - std::int64_t{x});
    const std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t{y});
    const std::int64_t j1 = std::min<std::int64_t>(height, to.Height() - std::int64_t{y});
    const auto eachCell = [&](auto&& cell) {
        // Rounding down to a multiple of cellSize finds the cell holding the first visible pixel.
        // With x -10 and cells of 8, i0 is 10 and the first cell starts at 8. Cells at the far
        // edges are cut at width and height.
        for (std::int64_t cy = j0 / cellSize * cellSize; cy < j1; cy += cellSize)
            for (std::int64_t cx = i0 / cellSize * cellSize; cx < i1; cx += cellSize)
                cell(cx, cy, std::min<std::int64_t>(cx + cellSize, width), std::min<std::int64_t>(cy + cellSize, height));
    };
    // Fills the cell's pixels that lie in the destination.
    const auto fill = [&](auto plane, std::int64_t cx, std::int64_t cy, std::int64_t ex, std::int64_t ey,
                          auto&& value) {
        for (std::int64_t j = std::max(cy, j0); j < std::min(ey, j1); ++j)
            for (std::int64_t i = std::max(cx, i0); i < std::min(ex, i1); ++i) {
                auto& out = plane.At(x + i, y + j);
                out = value(out);
            }
    };
    if (g_nBitCount == 8) {
        const Plane<std::uint8_t> s{from}, d{to};
        const std::uint8_t key = static_cast<std::uint8_t>(g_dwColorKey);
        eachCell([&](std::int64_t cx, std::int64_t cy, std::int64_t ex, std::int64_t ey) {
            // Palette indices cannot be averaged, so the cell's top-left pixel stands for all of
            // it. If that pixel is outside the source, or transparent when keyed, the whole cell
            // is left undrawn.
            if (!s.Inside(sourceX + cx, sourceY + cy)) return;
            const std::uint8_t corner = s.At(sourceX + cx, sourceY + cy);
            if (keyed && corner == key) return;
            fill(d, cx, cy, ex, ey, [&](std::uint8_t) { return corner; });
        });
        return true;
    }
    fx::ForTrueColour([&](auto format) {
        using Pixel = typename decltype(format)::Pixel;
        const Pixel key = static_cast<Pixel>(g_dwColorKey);
        const Plane<Pixel> s{from}, d{to};
        eachCell([&](std::int64_t cx, std::int64_t cy, std::int64_t ex, std::int64_t ey) {
            Sum sum;
            // The sum runs over the whole cell, including parts outside the destination, so a cell
            // keeps its colour as it slides off the edge.
            for (std::int64_t j = cy; j < ey; ++j)
                for (std::int64_t i = cx; i < ex; ++i) {
                    if (!s.Inside(sourceX + i, sourceY + j)) continue;
                    const Pixel p = s.At(sourceX + i, sourceY + j);
                    if (!keyed || p != key) sum.Add(format.Split(p));
                }
            if (sum.count == 0) return;
            const Rgb average = sum.Average();
            // An average that happens to equal the key would itself count as transparent, so a
            // keyed draw skips that cell.
            if (keyed && format.Join(average, 0) == key) return;
            // Once a cell has a colour it is filled whole, including places where the source was
            // transparent.
            fill(d, cx, cy, ex, ey, [&](Pixel old) { return format.Join(average, old); });
        });
    });
    return true;
}
