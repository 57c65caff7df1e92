// Lens and rotation: pixels moved, not mixed, so one loop serves every depth.
#include <algorithm>
#include <cmath>
#include <utility>

#include "host/crt.h"
#include "platform/display/effects.h"
#include "platform/display/fx_pixel_formats.h"

namespace {

using fx::Plane;

// Calls fn with the pixel type of the screen depth; nothing at 24 bits.
template <class Fn>
void ForPixelType(Fn&& fn) {
    switch (g_nBitCount) {
        case 8: fn(std::uint8_t{}); break;
        case 16: fn(std::uint16_t{}); break;
        case 32: fn(std::uint32_t{}); break;
        default: break;
    }
}

// The rotation's own constant for degrees, a little below the fades' one.
constexpr double kRotationDegree = 0.017453292519943278;

struct Turn {
    std::int64_t sn, cs;
    // (px, py) turned, in 1/1024 fixed point with arithmetic shifts.
    std::int64_t X(std::int64_t px, std::int64_t py) const { return (px * cs - py * sn) >> 10; }
    std::int64_t Y(std::int64_t px, std::int64_t py) const { return (px * sn + py * cs) >> 10; }
};

Turn MakeTurn(double angle) {
    const double radians = angle * kRotationDegree;
    return {crt::DoubleToInt(std::sin(radians) * 1024), crt::DoubleToInt(std::cos(radians) * 1024)};
}


// The magnitudes of the offsets from low to high.
std::pair<std::int64_t, std::int64_t> Magnitudes(std::int64_t low, std::int64_t high) {
    if (low >= 0) return {low, high};
    if (high <= 0) return {-high, -low};
    return {0, std::max(-low, high)};
}
}  // namespace

bool FxLens(SurfaceData& dest, std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::int32_t depth,
            SurfaceData& source, std::int32_t sourceCentreX, std::int32_t sourceCentreY) {
    if (radius <= 0 || depth < 0) return true;
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    const double r = radius, dp = depth;
    const std::int64_t big = crt::DoubleToInt(std::sqrt(r * r + dp * dp));
    const std::int64_t big2 = big * big, r2 = std::int64_t{radius} * radius;
    // Only offsets that land in the destination are visited.
    const std::int64_t dx0 = std::max<std::int64_t>(-radius, -std::int64_t{centreX});
    const std::int64_t dx1 = std::min<std::int64_t>(radius, to.Width() - 1 - std::int64_t{centreX});
    const std::int64_t dy0 = std::max<std::int64_t>(-radius, -std::int64_t{centreY});
    const std::int64_t dy1 = std::min<std::int64_t>(radius, to.Height() - 1 - std::int64_t{centreY});
    if (dx0 > dx1 || dy0 > dy1) return true;
    // The bend depends on |dx| and |dy| alone, and its offsets change sign
    // exactly with dx and dy (a negated product or quotient of doubles is
    // the negated result), so one root and two quotients serve the up to
    // four mirrored points (+-a, +-b). Source and destination are two
    // surfaces: every point reads the source as it was.
    const auto [a0, a1] = Magnitudes(dx0, dx1);
    const auto [b0, b1] = Magnitudes(dy0, dy1);
    ForPixelType([&](auto type) {
        using Pixel = decltype(type);
        const Pixel key = static_cast<Pixel>(g_dwColorKey);
        // Taken once: pixel stores may alias ints, which would be read again
        // for every point.
        const std::int64_t readW = std::min<std::int64_t>(g_nScreenWidth, from.Width());
        const std::int64_t readH = std::min<std::int64_t>(g_nScreenHeight, from.Height());
        const std::uint8_t* const sourceBits = from.Bits();
        const std::int64_t sourcePitch = from.Pitch();
        Pixel* rows[2] = {};
        const auto put = [&](Pixel* row, std::int64_t dx, std::int64_t ox, std::int64_t oy) {
            const std::int64_t px = sourceCentreX + ox, py = sourceCentreY + oy;
            if (px < 0 || py < 0 || px >= readW || py >= readH) return;
            const Pixel p = reinterpret_cast<const Pixel*>(sourceBits + py * sourcePitch)[px];
            if (p != key) row[centreX + dx] = p;
        };
        for (std::int64_t b = b0; b <= b1; ++b) {
            const std::int64_t dys[2] = {b, -b};
            for (int k = 0; k < 2; ++k)
                rows[k] = dys[k] >= dy0 && dys[k] <= dy1 && (k == 0 || b != 0)
                              ? to.Row<Pixel>(static_cast<std::int32_t>(centreY + dys[k]))
                              : nullptr;
            for (std::int64_t a = a0; a <= a1 && a * a + b * b <= r2; ++a) {
                const double v = std::sqrt(static_cast<double>(big2 - a * a - b * b));
                const double qx = v != 0.0 ? static_cast<double>(a) * dp / v : 0.0;
                const double qy = v != 0.0 ? static_cast<double>(b) * dp / v : 0.0;
                const std::int64_t dxs[2] = {a, -a};
                for (int k = 0; k < 2; ++k) {
                    if (!rows[k]) continue;
                    const std::int64_t oy = v != 0.0 ? crt::DoubleToInt((k ? -qy : qy) + 0.5) : dys[k];
                    for (int m = 0; m < 2; ++m) {
                        const std::int64_t dx = dxs[m];
                        if (dx < dx0 || dx > dx1 || (m == 1 && a == 0)) continue;
                        put(rows[k], dx, v != 0.0 ? crt::DoubleToInt((m ? -qx : qx) + 0.5) : dx, oy);
                    }
                }
            }
        }
    });
    return true;
}

bool FxRotateBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t centreX, std::int32_t centreY, double angle, SurfaceData& source,
                 std::int32_t sourceX, std::int32_t sourceY, bool keyed) {
    if (width <= 0 || height <= 0) return true;
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    const Turn forward = MakeTurn(angle), back = MakeTurn(-angle);
    // The rotated rectangle's bounding box about the centre, 2 pixels wider on each side.
    const std::int64_t px[2] = {-std::int64_t{centreX}, std::int64_t{width} - centreX - 1};
    const std::int64_t py[2] = {-std::int64_t{centreY}, std::int64_t{height} - centreY - 1};
    std::int64_t u0 = INT64_MAX, u1 = INT64_MIN, v0 = INT64_MAX, v1 = INT64_MIN;
    for (std::int64_t cx : px)
        for (std::int64_t cy : py) {
            u0 = std::min(u0, forward.X(cx, cy));
            u1 = std::max(u1, forward.X(cx, cy));
            v0 = std::min(v0, forward.Y(cx, cy));
            v1 = std::max(v1, forward.Y(cx, cy));
        }
    u0 = std::max(u0 - 2, -std::int64_t{x});
    u1 = std::min<std::int64_t>(u1 + 2, to.Width() - 1 - std::int64_t{x});
    v0 = std::max(v0 - 2, -std::int64_t{y});
    v1 = std::min<std::int64_t>(v1 + 2, to.Height() - 1 - std::int64_t{y});
    ForPixelType([&](auto type) {
        using Pixel = decltype(type);
        const Pixel key = static_cast<Pixel>(g_dwColorKey);
        const Plane<Pixel> s{from}, d{to};
        for (std::int64_t v = v0; v <= v1; ++v)
            for (std::int64_t u = u0; u <= u1; ++u) {
                const std::int64_t column = centreX + back.X(u, v), row = centreY + back.Y(u, v);
                if (column < 0 || row < 0 || column >= width || row >= height) continue;
                if (!s.Inside(sourceX + column, sourceY + row)) continue;
                const Pixel p = s.At(sourceX + column, sourceY + row);
                if (!keyed || p != key) d.At(x + u, y + v) = p;
            }
    });
    return true;
}
