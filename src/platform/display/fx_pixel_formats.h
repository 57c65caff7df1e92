// What the lock-based effects share: views of locked surfaces, the part of a
// rectangle that lies inside both surfaces, and the true-colour formats split
// into components (16 bits widened to 0..255 through PixelFormat, 32 bits as
// its bytes) and joined again without touching byte 3.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/display/color_table.h"
#include "platform/display/display.h"

namespace fx {

struct Rgb {
    std::int32_t r = 0, g = 0, b = 0;
};

constexpr std::int32_t Widen(std::int32_t c, std::int32_t maximum) { return maximum ? c * 255 / maximum : 0; }
constexpr std::int32_t Narrow(std::int32_t wide, std::int32_t maximum) { return wide * maximum / 255; }

struct Format16 {
    using Pixel = std::uint16_t;
    PixelFormatInfo pf = PixelFormat;
    Rgb Split(std::uint32_t p) const {
        return {Widen((p >> pf.nRedShift) & pf.nRedMax, pf.nRedMax), Widen((p >> pf.nGreenShift) & pf.nGreenMax, pf.nGreenMax),
                Widen((p >> pf.nBlueShift) & pf.nBlueMax, pf.nBlueMax)};
    }
    Pixel Join(const Rgb& c, Pixel) const {
        const auto part = [](std::int32_t wide, std::int32_t maximum, std::int32_t shift) {
            return static_cast<std::uint32_t>(Narrow(wide, maximum) & maximum) << shift;
        };
        return static_cast<Pixel>(part(c.r, pf.nRedMax, pf.nRedShift) | part(c.g, pf.nGreenMax, pf.nGreenShift) |
                                  part(c.b, pf.nBlueMax, pf.nBlueShift));
    }
    // A colour-table entry of this depth: red, green, blue in the format's ranges.
    Rgb Target(const host::PaletteEntry& e) const {
        return {Widen(e.red, pf.nRedMax), Widen(e.green, pf.nGreenMax), Widen(e.blue, pf.nBlueMax)};
    }
};

struct Format32 {
    using Pixel = std::uint32_t;
    Rgb Split(std::uint32_t p) const {
        return {static_cast<std::int32_t>(p >> 16 & 255), static_cast<std::int32_t>(p >> 8 & 255),
                static_cast<std::int32_t>(p & 255)};
    }
    Pixel Join(const Rgb& c, Pixel old) const {
        return (old & 0xFF000000u) | static_cast<std::uint32_t>(c.r & 255) << 16 |
               static_cast<std::uint32_t>(c.g & 255) << 8 | static_cast<std::uint32_t>(c.b & 255);
    }
    // A colour-table entry of this depth holds the pixel's bytes: blue, green, red.
    Rgb Target(const host::PaletteEntry& e) const { return {e.blue, e.green, e.red}; }
};

// A locked surface seen as rows of one pixel type.
template <class T>
struct Plane {
    const cSurfaceLock& lock;
    T* Row(std::int64_t y) const { return lock.Row<T>(static_cast<std::int32_t>(y)); }
    T& At(std::int64_t x, std::int64_t y) const { return Row(y)[x]; }
    bool Inside(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < lock.Width() && y < lock.Height();
    }
};

// Offsets i, j (0 <= i < width, 0 <= j < height) for which (x + i, y + j) lies
// in the destination and (sx + i, sy + j) in the source.
struct Area {
    std::int64_t i0, i1, j0, j1;
    bool Empty() const { return i0 >= i1 || j0 >= j1; }
};

inline Area Overlap(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, const cSurfaceLock& dest,
                    std::int64_t sx, std::int64_t sy, const cSurfaceLock& source) {
    return {std::max({std::int64_t{0}, -x, -sx}), std::min({width, dest.Width() - x, source.Width() - sx}),
            std::max({std::int64_t{0}, -y, -sy}), std::min({height, dest.Height() - y, source.Height() - sy})};
}

// Runs fn with the format of the true-colour screen depth; nothing at 8 or 24.
template <class Fn>
void ForTrueColour(Fn&& fn) {
    if (g_nBitCount == 16) fn(Format16{});
    if (g_nBitCount == 32) fn(Format32{});
}

}  // namespace fx
