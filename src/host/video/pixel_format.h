// The pixel formats of the three screen depths. One depth holds for a whole
// run and every surface has it:
//   8 bits   one byte, a palette index
//   16 bits  RGB565 in a little-endian word
//   32 bits  bytes blue, green, red, 0 (0x00RRGGBB in a little-endian word)
// 24 bits is not offered: start-up refuses it and no effect draws at it.
#pragma once

#include <cstdint>

namespace host {

struct PixelMasks {
    std::uint32_t red = 0, green = 0, blue = 0;
};

constexpr bool IsSupportedDepth(int bits) { return bits == 8 || bits == 16 || bits == 32; }

// The masks of a true-colour depth; all 0 at 8 bits.
constexpr PixelMasks MasksOfDepth(int bits) {
    if (bits == 16) return {0xF800, 0x07E0, 0x001F};
    if (bits == 32) return {0xFF0000, 0x00FF00, 0x0000FF};
    return {};
}

// A colour 0x00RRGGBB as a pixel of a true-colour depth. At 16 bits the low
// bits of each component are dropped, as a bitmap drawn into a 16-bit device
// context is.
constexpr std::uint32_t PixelFromRgb(int bits, std::uint32_t rgb) {
    if (bits == 16)
        return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F);
    return rgb & 0xFFFFFF;
}

// A true-colour pixel as 0x00RRGGBB. 16-bit components are widened as
// c * 255 / maximum, the widening the effects blend in, so that
// PixelFromRgb(16, RgbFromPixel(16, p)) == p.
constexpr std::uint32_t RgbFromPixel(int bits, std::uint32_t pixel) {
    if (bits == 16) {
        const std::uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
        return (r * 255 / 31) << 16 | (g * 255 / 63) << 8 | b * 255 / 31;
    }
    return pixel & 0xFFFFFF;
}

}  // namespace host
