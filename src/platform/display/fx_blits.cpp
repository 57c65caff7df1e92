// The effects made of many small blits; they work at every depth.
#include <algorithm>
#include <cmath>

#include "host/crt.h"
#include "platform/base/log.h"
#include "platform/base/path.h"
#include "platform/base/strings.h"
#include "platform/display/effects.h"

namespace {
// Pi / 180. Angles stay in degrees throughout and are multiplied by this just before sin or cos.
constexpr double kDegree = 0.017453292519943295;
}

bool LoadBlendTable(std::int32_t scheme) { return LoadBlendTable(scheme, g_BlendTable); }

bool LoadBlendTable(std::int32_t scheme, std::span<std::uint8_t, 65536> table) {
    std::string digits, name;
    // Two digits at least, so scheme 7 reads bmp\hbt\hbt07.dat.
    StrFormat(digits, "%02d", scheme);
    StrFormat(name, "bmp\\hbt\\hbt%s.dat", digits.c_str());
    if (!ReadFile64K(table, name)) {
        ErrorBoxF("%s の読み込みに失敗！", name.c_str());
        return false;
    }
    return true;
}

// Cuts the image into lines one pixel thick and shifts each along its own length by a sine:
// columns move up and down, rows left and right. The angle runs through 360 degrees over the whole
// extent, so frequency is the number of waves across the image and phase, in degrees, moves them
// along. The result is that of the last line drawn, or DD_OK when there are none.
HRESULT FxWave(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               double frequency, double amplitude, double phase, const SurfaceData& source, std::int32_t sourceX,
               std::int32_t sourceY, DWORD flags, bool columns) {
    HRESULT result = DD_OK;
    const std::int32_t n = columns ? width : height;
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        // Stepped before use, so the first line is at 360 / n and the last at 360. With n = 4,
        // frequency 1, phase 0 and amplitude 10 the offsets are 10, 0, -10, 0.
        s += 360.0 / n;
        const std::int32_t offset = crt::DoubleToInt(amplitude * std::sin(frequency * (phase + s) * kDegree));
        if (columns)
            result = DDBlt(dest, x + i, y + offset, 1, height, source, sourceX + i, sourceY, flags);
        else
            result = DDBlt(dest, x + offset, y + i, width, 1, source, sourceX, sourceY + i, flags);
    }
    return result;
}

HRESULT FxStripe(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t stripSize, std::int32_t offset, const SurfaceData& source, std::int32_t sourceX,
                 std::int32_t sourceY, DWORD flags, bool vertical) {
    // No strips means one plain blit; this also keeps the division below from dividing by zero.
    if (stripSize == 0) return DDBlt(dest, x, y, width, height, source, sourceX, sourceY, flags);
    HRESULT result = DD_OK;
    // Rounded down, so only whole strips are drawn: a height of 100 in strips of 30 gives three,
    // and the last 10 rows are left out.
    const std::int32_t n = (vertical ? width : height) / stripSize;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t shift = k % 2 == 1 ? -offset : offset;  // odd strips up or left
        const std::int32_t at = k * stripSize;
        if (vertical)
            result = DDBlt(dest, x + at, y + shift, stripSize, height, source, sourceX + at, sourceY, flags);
        else
            result = DDBlt(dest, x + shift, y + at, width, stripSize, source, sourceX, sourceY + at, flags);
    }
    return result;
}

// Turns a card over by squeezing the image towards its middle line and widening it again, with the
// image changed at the narrowest point. Direction 0 squeezes the width, 1 the height; other values
// draw nothing.
HRESULT FxFlip(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               const SurfaceData& first, std::int32_t firstX, std::int32_t firstY, const SurfaceData& second,
               std::int32_t secondX, std::int32_t secondY, std::int32_t sourceWidth, std::int32_t sourceHeight,
               DWORD flags, std::int32_t phase, std::int32_t direction) {
    if (direction != 0 && direction != 1) return DD_OK;
    const std::int32_t size = direction == 0 ? width : height;
    const std::int32_t u = size / 2;
    if (u <= 0) return DD_OK;
    // How much is cut from each side. With size 100, u is 50: phases 0 to 49 give 0 to 49, phases
    // 50 to 99 give 49 back to 0. It stays below u, so at least 2 pixels remain for the stretch.
    const std::int32_t v = (phase / u) % 2 == 0 ? phase % u : u - phase % u - 1;
    // The half turn added to phase puts the change where the image is thinnest: at size 100 the
    // second image shows for phases 50 to 149, the first for 150 to 249.
    const bool showSecond = ((phase + u) / size) % 2 != 0;
    const SurfaceData& image = showSecond ? second : first;
    const std::int32_t ix = showSecond ? secondX : firstX, iy = showSecond ? secondY : firstY;
    if (direction == 0)
        return DDBltStretch(dest, x + v, y, width - 2 * v, height, image, ix, iy, sourceWidth, sourceHeight, flags);
    return DDBltStretch(dest, x, y + v, width, height - 2 * v, image, ix, iy, sourceWidth, sourceHeight, flags);
}

// Breaks the image into eight triangles that meet in its centre and moves each outwards by radius,
// at 30 or 60 degrees from the horizontal. The triangles are drawn row by row. Half the width also
// serves as the middle row, so the cut fits a square of even size.
HRESULT FxShatterBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, double radius,
                     DWORD flags) {
    const std::int32_t l = width / 2;
    const std::int32_t a = crt::DoubleToInt(radius * std::cos(30.0 * kDegree));
    const std::int32_t b = crt::DoubleToInt(radius * std::sin(30.0 * kDegree));
    HRESULT result = DD_OK;
    // One row of a piece: source columns [from, to) of row `row`, moved by (dx, dy).
    const auto piece = [&](std::int32_t from, std::int32_t to, std::int32_t row, std::int32_t dx, std::int32_t dy) {
        result = DDBlt(dest, x + from + dx, y + row + dy, to - from, 1, source, sourceX + from, sourceY + row, flags);
    };
    // Each pass draws one row of the upper half and one of the lower, four pieces each. At width
    // 64 and i = 10, row 10 is cut at columns 10, 32 and 54, and row 42 at 22, 32 and 42.
    for (std::int32_t i = 0; i < height / 2; ++i) {
        piece(0, i, i, -a, -b);
        piece(i, l, i, -b, -a);
        piece(l, 2 * l - i, i, b, -a);
        piece(2 * l - i, 2 * l, i, a, -b);
        piece(0, l - i, l + i, -a, b);
        piece(l - i, l, l + i, -b, a);
        piece(l, l + i, l + i, b, a);
        piece(l + i, 2 * l, l + i, a, b);
    }
    return result;
}

// Copies a disc row by row. Both (x, y) and (sourceX, sourceY) are centres, not corners, and
// halfWidth and halfHeight limit the disc to a window around them.
HRESULT FxCircleBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t halfWidth,
                    std::int32_t halfHeight, std::int32_t radius, const SurfaceData& source, std::int32_t sourceX,
                    std::int32_t sourceY, DWORD flags) {
    if (radius <= 0 || !source.lpSurface) return DD_OK;
    // The window is also cut at the source's left and right edges. 64 bits keep the sums from
    // overflowing.
    const std::int64_t windowLeft = std::max<std::int64_t>(std::int64_t{sourceX} - halfWidth, 0);
    const std::int64_t windowRight = std::min<std::int64_t>(std::int64_t{sourceX} + halfWidth, source.lpSurface->Width());
    const double r2 = static_cast<double>(radius) * radius;
    HRESULT result = DD_OK;
    for (std::int32_t i = radius; i > -radius; --i) {
        if (i < -halfHeight || i >= halfHeight) continue;
        // Half the chord at this height: radius 5 and i = 3 give 4, so 8 columns from sourceX - 4
        // to sourceX + 3.
        std::int32_t s = crt::DoubleToInt(std::sqrt(r2 - static_cast<double>(i) * i));
        // Only the rows at full radius lose a pixel, which spares the disc a bump at its sides.
        if (s == radius) --s;
        const std::int64_t left = std::max<std::int64_t>(std::int64_t{sourceX} - s, windowLeft);
        const std::int64_t right = std::min<std::int64_t>(std::int64_t{sourceX} + s, windowRight);
        // The destination column follows the clipped left edge, so a cut row stays in line with
        // the others.
        result = DDBlt(dest, static_cast<std::int32_t>(x + (left - sourceX)), y + i,
                       static_cast<std::int32_t>(right - left), 1, source, static_cast<std::int32_t>(left),
                       sourceY + i, flags);
    }
    return result;
}
